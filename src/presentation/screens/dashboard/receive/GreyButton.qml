import QtQuick
import Korvalent

// A small grey button with a dark semi-bold label.
Rectangle {
    id: root

    property string text

    signal clicked()

    readonly property textStyle labelStyle: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)

    height: ControlRules.labelRoom(root.labelStyle, label.shownText, 40)
    radius: 12
    color: mouse.containsMouse ? MyColors.neutralGrey200 : MyColors.neutralGrey100
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    Item {
        anchors.fill: parent

        DefaultText {
            id: label
            objectName: "buttonLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            // A tall script's letters (Nastaliq) keep off the button's border:
            // centred by them, not by the line.
            anchors.verticalCenter: ControlRules.lettersPastLine(shownText, shownFont) ? undefined : parent.verticalCenter
            y: ControlRules.labelTop(shownText, shownFont, parent.height, height, baselineOffset)
            text: root.text
            style: ControlRules.fittedLabelStyle(root.labelStyle, shownText, parent.height)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
    }

    FocusRing { target: root; cornerRadius: 12; control: root }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
