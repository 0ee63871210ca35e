import QtQuick
import Fixture.High

Item {}
