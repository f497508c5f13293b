import QtQuick
import Korvalent

// The privacy and security section of the settings page.
Item {
    id: root

    property SettingsViewModel viewModel

    objectName: "privacyWidget"
    implicitHeight: 0
}
