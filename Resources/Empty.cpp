// Keeps the resources library non-empty when no font is present.
