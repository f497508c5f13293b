import QtQuick
import Korvalent

// Shown while the machine has no network link; "Try Again" takes it away once one is back.
FramedPage {
    id: root

    objectName: "internetConnectionPage"
    cardHeight: FramedPageLayout.offlineCardHeight

    InternetConnectionState {
        id: state
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        readonly property real freeHeight: Math.max(0, body.height - title.height - 8 - description.height
                                                       - picture.height - tryAgain.height)

        Column {
            width: parent.width

            DefaultText {
                id: title
                width: parent.width
                text: qsTr("No Internet Connection")
                style: AppStyles.heading05Bold
            }

            Item {
                width: 1
                height: 8
            }

            DefaultText {
                id: description
                width: parent.width
                text: qsTr("Please check your connection and try again.")
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }

            Item {
                width: 1
                height: body.freeHeight / 2
            }

            Image {
                id: picture
                objectName: "noWifiImage"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 150
                height: 150
                source: "qrc:/assets/images/no-wifi-shape.png"
                sourceSize: Qt.size(300, 300)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            Item {
                width: 1
                height: body.freeHeight / 2
            }

            PrimaryButton {
                id: tryAgain
                objectName: "tryAgainButton"
                width: parent.width
                buttonWidth: parent.width
                size: ButtonSize.Large
                text: qsTr("Try Again")
                onClicked: state.tryAgain()
            }
        }
    }
}
