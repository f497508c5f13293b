import QtQuick
import QtQuick.Templates as T
import Korvalent

// A tappable card with a title and an explanation, one of several ways to do
// something. `clicked` is its action.
T.AbstractButton {
    id: root

    property var title
    property var explanation

    objectName: "chooseServiceCard"
    implicitWidth: ControlRules.serviceCardFillsWidth
                   ? Design.windowWidth
                   : Math.max(titleText.implicitWidth, explanationText.implicitWidth) + leftPadding + rightPadding
    implicitHeight: content.implicitHeight + topPadding + bottomPadding
    leftPadding: 16
    rightPadding: 20
    topPadding: 16
    bottomPadding: 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: titleText.shownText

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: 16
        color: "white"
        border.width: 1.2
        border.color: MyColors.neutralGrey400

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1.2
            radius: 15
            color: MyColors.alternativeViolet600
            opacity: root.down ? 0.08 : root.hovered ? 0.04 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }

        FocusRing {
            target: parent
            cornerRadius: parent.radius
            control: root
        }
    }

    contentItem: Column {
        id: content
        spacing: 0

        DefaultText {
            id: titleText
            objectName: "serviceCardTitle"
            width: parent.width
            text: root.title ?? ""
            style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
        }

        Item {
            width: 1
            height: 8 * Design.sy
        }

        DefaultText {
            id: explanationText
            objectName: "serviceCardExplanation"
            width: parent.width
            text: root.explanation ?? ""
            style: AppStyles.paragraph02.copyWith(MyColors.neutralGrey700)
        }
    }
}
