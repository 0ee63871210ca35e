#pragma once

#include "Core/Managers/TabItems.h"
#include "Core/Presentation/GenerationText.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

/// `GenerationText` for QML: the generation texts as a singleton.
struct GenerationTextForeign
{
    Q_GADGET
    QML_FOREIGN(GenerationText)
    QML_NAMED_ELEMENT(GenerationText)
    QML_SINGLETON

public:
    /// The engine's instance, which the engine owns.
    static GenerationText *create(QQmlEngine *, QJSEngine *) { return new GenerationText; }
};

/// `TabItems` for QML, by their raw values: QML reads capitalised names only.
namespace TabItemsQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(TabItems)
enum Value {
    Home = rawValue(TabItems::home),
    Generations = rawValue(TabItems::generations),
    Albums = rawValue(TabItems::albums)
};
Q_ENUM_NS(Value)
} // namespace TabItemsQml
