#pragma once

#include "Core/Models/Theme.h"

#include <QMetaType>

#include <optional>

/// Where an album card is shown: while choosing an album for a theme (carrying that theme), or
/// as an entry that opens the album's details.
class ViewContext
{
    Q_GADGET
    /// True while choosing an album for a theme.
    Q_PROPERTY(bool isSelection READ isSelection CONSTANT)

public:
    enum class Kind {
        selection,
        details
    };

    /// Details.
    ViewContext() = default;

    [[nodiscard]] static ViewContext selection(Theme theme) { return ViewContext(Kind::selection, std::move(theme)); }
    [[nodiscard]] static ViewContext details() { return ViewContext(Kind::details, std::nullopt); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isSelection() const { return m_kind == Kind::selection; }
    /// The theme of a selection; absent for details.
    [[nodiscard]] const std::optional<Theme> &theme() const { return m_theme; }

    /// details equals details; two selections are equal when their themes are (every field);
    /// a selection never equals details.
    friend bool operator==(const ViewContext &, const ViewContext &) = default;

private:
    ViewContext(Kind kind, std::optional<Theme> theme)
        : m_kind(kind)
        , m_theme(std::move(theme))
    {}

    Kind m_kind = Kind::details;
    std::optional<Theme> m_theme;
};

Q_DECLARE_METATYPE(ViewContext)
