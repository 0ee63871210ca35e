#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The running flavour for this module's screens, read when the singleton is made.
class AlbumCreationFlavour : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool quovix READ quovix CONSTANT)

public:
    explicit AlbumCreationFlavour(QObject *parent = nullptr);
    [[nodiscard]] bool quovix() const { return m_quovix; }

private:
    bool m_quovix;
};
