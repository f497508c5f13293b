import QtQuick
import Korvalent

// The page layout that sign-in, the lock screen, its follow-up pages and the
// offline screen share: logo, a white card holding the page's own content, and
// the "Back to Official Website" button, over the gradient background. The free
// height goes one third above the card and two thirds below it.
Item {
    id: root

    property real cardHeight: 400
    default property alias cardContent: cardBody.data
    readonly property real freeHeight: Math.max(0, root.height - 2 * FramedPageLayout.edgeGap - logo.height
                                                   - card.height - backButton.height)
    // The tallest the card may grow, where its content asks for more than its
    // height (a script's taller lines), keeping a little free height around it.
    readonly property real cardRoom: Math.max(0, root.height - 2 * FramedPageLayout.edgeGap - logo.height
                                                 - backButton.height - 24)

    AppBackground {
        anchors.fill: parent
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: card.width

        Item {
            width: 1
            height: FramedPageLayout.edgeGap
        }

        Image {
            id: logo
            objectName: "framedPageLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            width: FramedPageLayout.logoWidth
            height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            // Decoded at the size it is drawn (times the screen's pixel ratio): the file
            // is drawn for twice that, and halving it at every frame of a fade costs as
            // much as the rest of the logo.
            sourceSize.width: FramedPageLayout.logoWidth
            source: FramedPageLayout.logoSource
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Korvalent"
        }

        Item {
            width: 1
            height: root.freeHeight / 3
        }

        Item {
            id: card
            width: FramedPageLayout.cardWidth
            height: root.cardHeight

            BoxShadow {
                anchors.centerIn: cardFace
                anchors.verticalCenterOffset: 12
                width: implicitWidth
                height: implicitHeight
                boxWidth: cardFace.width
                boxHeight: cardFace.height
                cornerRadius: cardFace.radius
                blurRadius: 40
                color: Qt.rgba(0.06, 0.02, 0.16, 0.28)
            }

            Rectangle {
                id: cardFace
                objectName: "framedPageCard"
                anchors.fill: parent
                radius: FramedPageLayout.cardRadius
                color: "white"
            }

            Item {
                id: cardBody
                anchors.fill: parent
            }
        }

        Item {
            width: 1
            height: root.freeHeight * 2 / 3
        }

        OutlineButton {
            id: backButton
            objectName: "backToWebsiteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            buttonWidth: FramedPageLayout.backButtonWidthFor(backButton.labelWidth)
            text: qsTr("Back to Official Website")
            textStyle: AppStyles.paragraph02SemiBold.copyWith("white")
            onClicked: FramedPageLayout.openOfficialWebsite()
        }
    }
}
