#pragma once

// `HostileFolder` of Brivel.PhotoPickerTests: a pictures folder of entries that are no photo
// file, made by each object and released (its FIFO opened for writing) as the object goes.

#include "tests/Support/HostileFolder.h"

#include <QtQml/qqml.h>

struct HostileFolderElement
{
    Q_GADGET
    QML_FOREIGN(HostileFolder)
    QML_NAMED_ELEMENT(HostileFolder)
};
