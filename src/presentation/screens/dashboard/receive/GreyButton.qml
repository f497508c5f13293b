import QtQuick
import Korvalent

// A small grey button with a dark semi-bold label.
Rectangle {
    id: root

    property string text

    signal clicked()

    height: 40
    radius: 12
    color: mouse.containsMouse ? MyColors.neutralGrey200 : MyColors.neutralGrey100
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    DefaultText {
        anchors.centerIn: parent
        text: root.text
        style: AppStyles.paragraph03SemiBold.copyWith(MyColors.neutralGrey900)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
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
