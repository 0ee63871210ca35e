/*
 * Defines the lcLists logging category the list models warn through.
 */
#include "Core/Lists/ListsLog.h"

Q_LOGGING_CATEGORY(lcLists, "brivel.lists")
