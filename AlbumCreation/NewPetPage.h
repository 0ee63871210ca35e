#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The pages of the new-album flow, in the order they are usually shown. A page's title is its
/// raw value: pages are equal when their titles are.
namespace NewPetPage {
Q_NAMESPACE
QML_ELEMENT

enum Page {
    /// "Give a name": the album's name.
    Name,
    /// "Upload pictures": the album's photos.
    Pictures,
};
Q_ENUM_NS(Page)

/// The page's raw value, shown as the flow's title.
[[nodiscard]] QString title(Page page);
/// The page whose title is exactly `text`; absent for any other text.
[[nodiscard]] std::optional<Page> fromTitle(const QString &text);

} // namespace NewPetPage
