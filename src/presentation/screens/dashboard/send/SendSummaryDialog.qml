import QtQuick
import Korvalent

// The summary of a quote before the send ("Confirm", "Go Back", the countdown),
// and the same figures marked "Successful" after it ("Done"). Its figures follow
// the quote record, so a new quote updates it in place.
FocusScope {
    id: root

    property int dialogHandle: 0
    property bool preview: false
    readonly property SendViewModel viewModel: state.viewModel
    // Below its full height (a window lower than the design's) the summary draws
    // its figures closer together, so that every one of them stands beside Confirm.
    readonly property bool compact: root.height < 850

    objectName: root.preview ? "sendResultDialog" : "sendSummaryDialog"
    width: Design.isDesktop ? 584 : 550
    height: Math.min(850, Design.windowHeight - 16)
    Accessible.role: Accessible.Dialog
    Accessible.name: root.viewModel ? root.viewModel.summaryTitle : ""

    SendState {
        id: state
    }

    // The window's held-key filter lets only keys pressed while this dialog shows act on it:
    // never one held down since before it opened (the Enter that opened it), nor its repeats.
    Keys.onReturnPressed: primary.clicked()
    Keys.onEnterPressed: primary.clicked()

    Component.onCompleted: {
        root.viewModel.summaryOpened(root.dialogHandle, root.preview)
        if (!root.preview)
            root.viewModel.setSummaryItem(root)
        // Until "Confirm" is ready the dialog itself holds the keyboard (its Return does nothing yet).
        if (primary.enabled)
            primary.forceActiveFocus()
        else
            root.forceActiveFocus()
    }
    Component.onDestruction: {
        if (root.viewModel)
            root.viewModel.summaryClosed(root.dialogHandle)
    }

    // "Confirm" turns ready by itself and takes the keyboard back from the dialog.
    FocusHandOver {
        when: !root.preview && root.viewModel !== null && root.viewModel.confirmReady
        from: root
        to: primary
    }

    // A row reached by Tab scrolls into view whole, its focus ring with it.
    FocusInFrame {
        frame: bodyView
        rows: details
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: "white"
        border.width: 1
        border.color: MyColors.neutralGrey200
        LayoutMirroring.enabled: ControlRules.rightToLeft
        LayoutMirroring.childrenInherit: true

        // The figures scroll between the top and the buttons when the window is too
        // low for them; the countdown and the buttons stay in sight below them.
        Flickable {
            id: bodyView
            objectName: "summaryBody"
            anchors.top: parent.top
            anchors.topMargin: root.compact ? 20 : 32
            anchors.bottom: footer.top
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            contentWidth: width
            contentHeight: body.height
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: bodyView.width
            spacing: root.compact ? 10 : 20

            DefaultText {
                objectName: "summaryTitle"
                width: parent.width
                text: root.viewModel.summaryTitle
                style: AppStyles.heading05Bold
                capitalizeFirst: false
            }

            Rectangle {
                objectName: "summaryHeader"
                width: parent.width
                height: header.height + (root.compact ? 20 : 40)
                radius: 12
                border.width: 1
                border.color: MyColors.neutralGrey200

                Column {
                    id: header
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: root.compact ? 4 : 10

                    DefaultText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("You're sending")
                        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                    }

                    CurrencyIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: root.compact ? 40 : 65
                        source: root.viewModel.iconUrl
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 6
                        LayoutMirroring.enabled: false

                        DefaultText {
                            id: summaryTotal
                            objectName: "summaryTotal"
                            text: root.viewModel.summaryTotalNumber
                            style: AppStyles.heading04Bold.copyWith(MyColors.neutralGrey900)
                            capitalizeFirst: false
                            wrapMode: Text.NoWrap
                        }

                        DefaultText {
                            anchors.baseline: summaryTotal.baseline
                            text: root.viewModel.coinCode
                            style: AppStyles.heading04Bold.copyWith(MyColors.neutralGrey500)
                            capitalizeFirst: false
                            wrapMode: Text.NoWrap
                        }
                    }

                    DefaultText {
                        objectName: "summaryTotalUsd"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.viewModel.summaryTotalUsd
                        style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                        capitalizeFirst: false
                    }

                    Row {
                        visible: root.preview
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 6

                        // Where the word's letters stand about its baseline.
                        readonly property rect successfulInk: successfulMetrics.tightBoundingRect(successful.shownText)
                        FontMetrics {
                            id: successfulMetrics
                            font: successful.shownFont
                        }

                        Image {
                            objectName: "summarySuccessfulIcon"
                            // On the middle of the word's letters, not of its line box.
                            y: successful.y + successful.baselineOffset + parent.successfulInk.y + parent.successfulInk.height / 2 - height / 2
                            width: 20
                            height: 20
                            source: "qrc:/assets/images/check-small.png"
                            sourceSize.width: 20
                            sourceSize.height: 20
                        }

                        DefaultText {
                            id: successful
                            objectName: "summarySuccessful"
                            text: qsTr("Successful")
                            style: AppStyles.paragraph02SemiBold.copyWith(MyColors.successGreen500)
                        }
                    }
                }
            }

            Rectangle {
                objectName: "summaryDetails"
                width: parent.width
                height: details.height + (root.compact ? 20 : 32)
                radius: 12
                border.width: 1
                border.color: MyColors.neutralGrey200

                Column {
                    id: details
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: root.compact ? 8 : 14

                    SendSummaryRow {
                        objectName: "summaryTo"
                        width: parent.width
                        label: qsTr("To")
                        valueText: root.viewModel.summaryRecipient
                        verbatim: true
                    }

                    SendSummaryRow {
                        objectName: "summaryNetwork"
                        visible: !root.viewModel.isInternal
                        width: parent.width
                        label: qsTr("Network")
                        valueText: root.viewModel.summaryNetwork
                    }

                    SendSummaryRow {
                        objectName: "summaryFee"
                        width: parent.width
                        label: qsTr("Network fee")
                        valueText: root.viewModel.summaryFee
                    }

                    SendSummaryRow {
                        objectName: "summaryType"
                        width: parent.width
                        label: qsTr("Transaction type")
                        valueText: root.viewModel.summaryTransactionType
                    }

                    SendSummaryRow {
                        objectName: "summaryReceive"
                        width: parent.width
                        label: qsTr("Recipient will receive")
                        valueText: root.viewModel.summaryReceiveAmount
                        secondLine: root.viewModel.summaryReceiveUsd
                    }
                }
            }
        }
        }

        Column {
            id: footer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.compact ? 16 : 24
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            spacing: root.compact ? 8 : 12

            DefaultText {
                objectName: "summaryWarning"
                visible: !root.preview && root.viewModel.summaryWarning !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.summaryWarning
                style: AppStyles.paragraph03SemiBold.copyWith(MyColors.errorRed500)
            }

            DefaultText {
                objectName: "summaryError"
                visible: !root.preview && root.viewModel.summaryError !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.summaryError
                style: AppStyles.paragraph03.copyWith(MyColors.errorRed500)
            }

            Item {
                id: countdownRow
                objectName: "summaryCountdownRow"
                visible: !root.preview && root.viewModel.countdownShown
                width: parent.width
                // Both texts whole, on one baseline, and room below them for the focus
                // ring Confirm draws outside its box: a tall script's letters keep clear of it.
                // Nastaliq's words slope below their line box: the row ends below their letters.
                height: Math.max(countdownLabel.y + countdownLabel.baselineOffset + countdownRow.labelInk.y
                                 + countdownRow.labelInk.height,
                                 countdownLabel.y + countdownLabel.height,
                                 countdownValue.y + countdownValue.baselineOffset + countdownRow.valueInk.y
                                 + countdownRow.valueInk.height,
                                 countdownValue.y + countdownValue.height)
                        + FocusRingRules.gap + FocusRingRules.strokeWidth

                readonly property rect labelInk: labelMetrics.tightBoundingRect(countdownLabel.shownText)
                readonly property rect valueInk: valueMetrics.tightBoundingRect(countdownValue.shownText)
                FontMetrics {
                    id: labelMetrics
                    font: countdownLabel.shownFont
                }
                FontMetrics {
                    id: valueMetrics
                    font: countdownValue.shownFont
                }

                DefaultText {
                    id: countdownLabel
                    anchors.left: parent.left
                    y: Math.max(0, countdownValue.baselineOffset - countdownLabel.baselineOffset)
                    text: qsTr("Quote will expire in")
                    style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
                }

                DefaultText {
                    id: countdownValue
                    objectName: "summaryCountdown"
                    anchors.right: parent.right
                    y: Math.max(0, countdownLabel.baselineOffset - countdownValue.baselineOffset)
                    text: root.viewModel.countdownText
                    style: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                    capitalizeFirst: false
                }
            }

            PrimaryButton {
                id: primary
                objectName: root.preview ? "summaryDoneButton" : "summaryConfirmButton"
                width: parent.width
                buttonWidth: parent.width
                buttonHeight: 50
                text: root.preview ? qsTr("Done") : qsTr("Confirm")
                // Drawn faded and read as not enabled until the summary has been on screen for its delay.
                enabled: root.preview || root.viewModel.confirmReady
                onClicked: root.preview ? root.viewModel.done() : root.viewModel.confirm()
            }

            SecondaryButton {
                objectName: "summaryGoBackButton"
                visible: !root.preview
                width: parent.width
                buttonWidth: parent.width
                buttonHeight: 50
                text: qsTr("Go Back")
                onClicked: root.viewModel.goBack()
            }
        }
    }
}
