/*
 * Converts a button role to and from the lowercase text that QML reads and passes in.
 */
#include "Platform/UI/AlertButton.h"

using namespace Qt::StringLiterals;

QString AlertButton::toString(Role role)
{
    switch (role) {
    case Role::Default: return u"default"_s;
    case Role::Cancel: return u"cancel"_s;
    case Role::Destructive: return u"destructive"_s;
    }
    return u"default"_s;
}

AlertButton::Role AlertButton::roleFromString(const QString &text)
{
    // Matching is exact and case-sensitive: "Cancel" gives the default role.
    if (text == u"cancel")
        return Role::Cancel;
    if (text == u"destructive")
        return Role::Destructive;
    return Role::Default;
}
