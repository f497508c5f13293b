import QtQuick
import QtQuick.Layouts
import Korvalent

// The side menu: logo, the page entries, a flexible gap, then "Help & Support"
// and "Settings" at the bottom.
Rectangle {
    id: root

    required property DashboardViewModel viewModel

    signal entryChosen()

    color: MyColors.alternativeViolet600
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Dashboard")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.preferredHeight: 32 * Design.sy
        }

        Image {
            objectName: "sideMenuLogo"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.preferredHeight: width * sourceSize.height / Math.max(1, sourceSize.width)
            source: "qrc:/assets/images/desktop_dashboard_logo.png"
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }

        Item {
            Layout.preferredHeight: 32 * Design.sy
        }

        Repeater {
            model: DashboardMenuModel {}

            delegate: Loader {
                id: slot
                required property int index
                required property string title
                required property url icon
                required property bool isSpacer

                Layout.fillWidth: true
                Layout.fillHeight: isSpacer
                sourceComponent: isSpacer ? spacer : entry

                Component {
                    id: spacer
                    Item {}
                }

                Component {
                    id: entry
                    SideMenuEntry {
                        title: slot.title
                        iconUrl: slot.icon
                        selected: slot.index === root.viewModel.pageIndex
                        onChosen: {
                            root.viewModel.chooseEntry(slot.title)
                            root.entryChosen()
                        }
                    }
                }
            }
        }

        Item {
            Layout.preferredHeight: 16 * Design.sy
        }
    }
}
