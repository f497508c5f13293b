import QtQuick
import QtQuick.Templates as T
import Korvalent

// The privacy and security section: the two-step switch of withdrawals, and the
// passcode and password changes.
Column {
    id: root

    property SettingsViewModel viewModel

    objectName: "privacyWidget"
    spacing: 8
    LayoutMirroring.enabled: ControlRules.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component.onCompleted: if (root.viewModel) root.viewModel.startPrivacy()

    DefaultText {
        objectName: "privacyHeading"
        width: parent.width
        text: qsTr("Privacy & Security")
        style: AppStyles.heading05Bold
    }

    Repeater {
        model: root.viewModel ? root.viewModel.privacyRows : null

        delegate: T.AbstractButton {
            id: row

            required property int index
            required property string title
            required property string subtitle
            readonly property bool switchRow: row.index === 0

            objectName: "privacyRow" + index
            width: root.width
            implicitHeight: Math.max(texts.implicitHeight, row.switchRow ? toggle.implicitHeight : 0) + 32
            // Only the switch of the first row acts; its card takes no focus.
            focusPolicy: row.switchRow ? Qt.NoFocus : Qt.StrongFocus
            hoverEnabled: !row.switchRow
            Accessible.role: row.switchRow ? Accessible.Grouping : Accessible.Button
            Accessible.name: titleText.shownText
            Accessible.description: subtitleText.shownText
            onClicked: if (!row.switchRow) root.viewModel.choosePrivacyRow(row.index)

            HoverHandler {
                enabled: !row.switchRow
                cursorShape: Qt.PointingHandCursor
            }

            background: Rectangle {
                radius: 12
                color: "white"
                border.width: 1
                border.color: MyColors.neutralGrey300

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: MyColors.alternativeViolet600
                    opacity: row.switchRow ? 0 : row.down ? 0.10 : row.hovered ? 0.04 : 0
                }

                FocusRing {
                    target: parent
                    cornerRadius: parent.radius
                    control: row
                }
            }

            contentItem: Item {
                Column {
                    id: texts
                    // Anchors, unlike x, follow the mirrored layout right to left.
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.switchRow ? Math.min(parent.width - 32 - toggle.width - 16, Design.windowWidth / 2)
                                         : parent.width - 32
                    spacing: 4

                    DefaultText {
                        id: titleText
                        width: parent.width
                        text: qsTr(row.title)
                        style: AppStyles.paragraph02SemiBold
                    }

                    DefaultText {
                        id: subtitleText
                        width: parent.width
                        text: qsTr(row.subtitle)
                        style: AppStyles.paragraph04.copyWith(MyColors.neutralGrey600)
                    }
                }

                SettingsSwitch {
                    id: toggle
                    objectName: "twoFactorSwitch"
                    visible: row.switchRow
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    on: root.viewModel ? root.viewModel.twoFactorOn : false
                    Accessible.name: titleText.shownText
                    onFlipRequested: value => root.viewModel.enableDisable2FaAuth(value ? 1 : 0)
                }
            }
        }
    }
}
