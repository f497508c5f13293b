import QtQuick
import QtQuick.Layouts
import Korvalent

// One transaction's details, read once from the history's view model when built.
Rectangle {
    id: root

    property int dialogHandle: 0

    objectName: "transactionDetailsDialog"
    width: 500
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: "white"
    border.color: MyColors.neutralGrey200
    border.width: 1
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Transaction Details")

    TransactionDetailsState {
        id: details
    }

    TransactionState {
        id: history
    }

    // At the end of the headline's line: the headline, centred, keeps clear of it.
    // A line of its own above the headline made the dialog taller than the window
    // at its opening size.
    IconButton {
        id: closeButton
        objectName: "transactionDetailsClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 24
        anchors.rightMargin: 24
        LayoutMirroring.enabled: ControlRules.rightToLeft
        iconSource: "qrc:/assets/images/dialog-close-icon.png"
        iconSize: 20
        focus: true
        Accessible.name: qsTr("Close")
        onClicked: {
            details.close()
            history.viewModel.closeDialog(root.dialogHandle)
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 16
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        DefaultText {
            objectName: "detailsHeadline"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: column.width - 2 * (closeButton.width + 8)
            Layout.minimumHeight: closeButton.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: details.headline
            style: AppStyles.paragraph02
        }

        // The figure's block (icon, amount, status) holds together, closer than the rows below.
        HistoryCoinIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: -8
            Layout.preferredWidth: 55
            Layout.preferredHeight: 55
            size: 55
            source: details.currencyIcon
            code: details.coinCode
        }

        // The figure, then its code, as every amount of the client reads, in every language.
        Row {
            id: amountRow
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: -8
            Layout.maximumWidth: column.width
            spacing: 6
            LayoutMirroring.enabled: false
            DefaultText {
                id: amount
                objectName: "detailsAmount"
                width: Math.min(implicitWidth, column.width - amountCode.width - amountRow.spacing)
                text: details.amountText
                style: AppStyles.heading05Bold.copyWith(MyColors.neutralGrey900)
                wrapMode: Text.NoWrap
                shrinkToFit: true
                elide: Text.ElideRight
                textDirection: Qt.LeftToRight
            }
            DefaultText {
                id: amountCode
                objectName: "detailsCoinCode"
                anchors.baseline: amount.baseline
                width: Math.min(implicitWidth, column.width / 3)
                text: details.coinCode
                style: AppStyles.heading05Bold.copyWith(MyColors.neutralGrey500)
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                capitalizeFirst: false
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: -8
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: details.statusIcon
                width: 18
                height: 18
                sourceSize.width: 36
                sourceSize.height: 36
            }
            DefaultText {
                objectName: "detailsStatus"
                anchors.verticalCenter: parent.verticalCenter
                text: details.statusText
                style: AppStyles.paragraph03SemiBold.copyWith(details.statusColor)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: MyColors.neutralGrey200
        }

        DetailRow {
            objectName: "detailCounterpart"
            Layout.fillWidth: true
            label: details.counterpartLabel
            valueText: details.counterpartValue
            valueWidth: 350
            valueLeftInEveryLocale: !details.counterpartAtEnd
            verbatim: true
            // At the end of its box: the row mirrors the user name's box and its
            // alignment together in Arabic and Urdu, so the end is its left edge there.
            valueAlignment: details.counterpartAtEnd ? Text.AlignRight : Text.AlignLeft
        }
        DetailRow {
            objectName: "detailNetwork"
            Layout.fillWidth: true
            label: qsTr("Network")
            valueText: details.network
            valueWidth: 350
            valueLines: 2
        }
        DetailRow {
            objectName: "detailFee"
            Layout.fillWidth: true
            visible: details.showFee
            label: qsTr("Network fee")
            valueText: details.feeText
        }
        DetailRow {
            objectName: "detailType"
            Layout.fillWidth: true
            label: qsTr("Transaction type")
            valueText: details.typeText
        }
        DetailRow {
            objectName: "detailReceived"
            Layout.fillWidth: true
            label: qsTr("Received amount")
            valueText: details.receivedAmount
        }
        DetailRow {
            objectName: "detailTxid"
            Layout.fillWidth: true
            visible: details.showTxid
            label: qsTr("Txid")
            valueText: details.txid
            verbatim: true
            valueWidth: 300
            valueLeftInEveryLocale: true
            valueAlignment: ControlRules.rightToLeft ? Text.AlignLeft : Text.AlignRight
        }
        DetailRow {
            objectName: "detailDate"
            Layout.fillWidth: true
            label: qsTr("Date")
            valueText: details.dateText
        }

        LinkButton {
            objectName: "explorerLink"
            Layout.alignment: Qt.AlignHCenter
            visible: details.showExplorer
            text: qsTr("View on block explorer")
            onClicked: details.openExplorer()
        }
    }
}
