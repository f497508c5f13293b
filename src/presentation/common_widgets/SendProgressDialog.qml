import QtQuick
import Korvalent

// The box shown while a send is on its way. A send to another user of the
// system takes moments; one to a blockchain address is verified there first.
Rectangle {
    id: root

    property int dialogHandle: -1
    property bool internalSend: false

    objectName: "sendProgressDialog"
    width: 350
    height: 350
    radius: 16
    color: "white"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Transaction in progress...")

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        spacing: 0

        LottieBox {
            objectName: "sendProgressAnimation"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            source: "qrc:/assets/lottie/lottie-send-loading.json"
            naturalWidth: 300
            naturalHeight: 300
            loops: true
        }

        DefaultText {
            objectName: "sendProgressTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Transaction in progress...")
            style: AppStyles.paragraph01SemiBold.copyWith(MyColors.neutralGrey900)
        }

        Item {
            width: 1
            height: 8 * Design.sy
        }

        DefaultText {
            objectName: "sendProgressMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.internalSend
                  ? qsTr("Your transaction is currently in progress!")
                  : qsTr("Your transaction is currently in progress! It’s being verified by the blockchain. Please note that this process might take a few minutes.")
            style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
        }
    }
}
