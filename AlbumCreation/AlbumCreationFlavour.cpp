/*
 * Caches the flavour check once, at construction, so quovix stays constant.
 */
#include "AlbumCreation/AlbumCreationFlavour.h"

#include "Core/Flavour/Flavour.h"

AlbumCreationFlavour::AlbumCreationFlavour(QObject *parent)
    : QObject(parent)
    , m_quovix(isQuovixFlavour())
{
}
