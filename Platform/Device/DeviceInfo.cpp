/*
 * Fills DeviceInfo from QSysInfo, using the product name as the model only on Android and iOS.
 */
#include "Platform/Device/DeviceInfo.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

DeviceInfo DeviceInfo::current()
{
    DeviceInfo info;
    const QString type = QSysInfo::productType();
    info.model = (type == u"android" || type == u"ios") ? QSysInfo::prettyProductName() : u"Desktop"_s;
    info.name = QSysInfo::machineHostName();
    info.systemVersion = QSysInfo::productVersion();
    // "Debian GNU/Linux 12 (bookworm)" -> "Debian GNU/Linux"
    const QString pretty = QSysInfo::prettyProductName();
    // The version must be found past the start; otherwise the whole pretty name is used, and an
    // empty result falls back to the product type.
    const qsizetype at = info.systemVersion.isEmpty() ? -1 : pretty.indexOf(info.systemVersion);
    info.systemName = (at > 0 ? pretty.left(at) : pretty).trimmed();
    if (info.systemName.isEmpty())
        info.systemName = QSysInfo::productType();
    return info;
}
