#pragma once

#include "Platform/Cloud/Backend/PortraitRenderer.h"

#include <QList>
#include <QString>

namespace Cloud {

class Database;
class LocalStorageClient;

/// The themes and collections the local back end starts with.
namespace Catalogue {

struct CollectionEntry
{
    QString id;
    QString name;
    int order = 0;
};

struct ThemeEntry
{
    QString id;
    QString name;
    QString collection;
    QString description;
    bool featured = false;
    int order = 0;
    PortraitStyle style;
};

/// Bumped when the entries change, so an older catalogue is written again.
inline constexpr int version = 1;
inline constexpr int samplesPerTheme = 3;

[[nodiscard]] QList<CollectionEntry> collections();
[[nodiscard]] QList<ThemeEntry> themes();

/// Writes the catalogue unless this version is there already: sample images into storage, the
/// "collections" and "themes" documents, one featured generation per theme showing its samples,
/// and a marker. Blocking; call it off the GUI thread. @throws ServiceError.
/// @return true when it wrote the catalogue.
bool seedIfNeeded(Database &database, const LocalStorageClient &storage, PortraitSubject subject);

} // namespace Catalogue
} // namespace Cloud
