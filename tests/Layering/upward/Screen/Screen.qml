import QtQuick
import Fixture.High
import Fixture.Side

Item {}
