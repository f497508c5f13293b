import QtQuick
import QtQuick.Templates as T
import Korvalent

// One row of the side menu: icon, title, and the dark wash when its page is shown.
T.AbstractButton {
    id: root

    property string title
    property url iconUrl
    property bool selected

    signal chosen()

    objectName: "sideMenuEntry:" + title
    implicitHeight: content.implicitHeight + topInset + bottomInset + 2 * 12 * Design.sy
    leftInset: 16 * Design.sx
    rightInset: 16 * Design.sx
    topInset: SideMenuRules.entryVerticalMargin * Design.sy
    bottomInset: SideMenuRules.entryVerticalMargin * Design.sy
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.chosen()
    onClicked: root.chosen()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        objectName: "sideMenuEntryBackground"
        radius: 16
        color: root.selected ? "#25150E0E" : "transparent"

        // The menu's violet would hide the ring's own colour.
        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
            border.color: MyColors.white
        }
    }

    contentItem: Item {
        id: content
        implicitHeight: Math.max(25, label.implicitHeight)

        Row {
            anchors.fill: parent
            anchors.leftMargin: 16 * Design.sx + 16
            anchors.rightMargin: 16 * Design.sx + 16
            spacing: 30

            Image {
                anchors.verticalCenter: parent.verticalCenter
                height: 25
                width: 25
                sourceSize.width: 50
                sourceSize.height: 50
                source: root.iconUrl
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }

            DefaultText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 55
                text: qsTr(root.title)
                style: AppStyles.paragraph01SemiBold.copyWith(MyColors.white)
                // A long title ("Help & Support" in Russian) takes a second line
                // rather than losing its end; the entry grows with it.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
