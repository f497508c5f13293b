import QtQuick
import Korvalent

// Every shared control in its sizes and states, one page at a time, for the
// component test to measure and photograph.
Rectangle {
    id: gallery

    property string page: "buttons"

    color: "white"
    width: 1920
    height: 1336

    Loader {
        anchors.fill: parent
        sourceComponent: ({
            buttons: buttonsPage,
            texts: textsPage,
            fields: fieldsPage,
            pins: pinsPage,
            header: headerPage,
            dialogs: dialogsPage,
            lottie: lottiePage
        })[gallery.page]
    }

    Component {
        id: buttonsPage
        Column {
            padding: 16
            spacing: 12
            Row {
                spacing: 12
                PrimaryButton { objectName: "primarySmall"; text: "continue"; size: ButtonSize.Small }
                PrimaryButton { objectName: "primaryMedium"; text: "continue"; size: ButtonSize.Medium; property int clicks: 0; onClicked: clicks++ }
                PrimaryButton { objectName: "primaryGiven"; text: "given width"; buttonWidth: 200 }
                PrimaryButton { objectName: "primaryDisabled"; text: "disabled"; size: ButtonSize.Medium; enabled: false; property int clicks: 0; onClicked: clicks++ }
                PrimaryButton { objectName: "primaryGreen"; text: "own colour"; size: ButtonSize.Medium; fillColor: MyColors.successGreen500 }
            }
            PrimaryButton { objectName: "primaryLarge"; text: "send money" }
            Row {
                spacing: 12
                SecondaryButton { objectName: "secondarySmall"; text: "cancel"; size: ButtonSize.Small }
                SecondaryButton { objectName: "secondaryMedium"; text: "cancel"; size: ButtonSize.Medium }
                SecondaryButton { objectName: "secondaryLarge"; text: "cancel"; size: ButtonSize.Large }
                SecondaryButton { objectName: "secondaryDisabled"; text: "disabled"; size: ButtonSize.Medium; enabled: false }
            }
            Rectangle {
                width: gallery.width - 32
                height: outline.height + 32
                color: MyColors.alternativeViolet600
                OutlineButton {
                    id: outline
                    objectName: "outlineDefault"
                    y: 16
                    text: "back to official website"
                }
            }
            Rectangle {
                width: 420
                height: 82
                color: "white"
                OutlineButton {
                    objectName: "outlineViolet"
                    anchors.centerIn: parent
                    buttonWidth: 380
                    text: "cancel"
                    borderColor: MyColors.alternativeViolet600
                    textColor: MyColors.alternativeViolet600
                }
            }
        }
    }

    Component {
        id: textsPage
        Column {
            padding: 16
            spacing: 16
            DefaultText { objectName: "textCapitalised"; text: "your balance"; style: AppStyles.heading05Bold }
            DefaultText { objectName: "textAsIs"; text: "satoshi.korvalent"; capitalizeFirst: false; style: AppStyles.paragraph02 }
            DefaultText { objectName: "textMarkup"; text: "<b>not bold</b>"; style: AppStyles.paragraph03 }
            DefaultText {
                objectName: "textElided"
                width: 220
                text: "a long line that does not fit into the width it is given"
                maximumLineCount: 1
                elide: Text.ElideRight
                style: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            }
            DefaultRichText {
                objectName: "richConsent"
                width: 600
                text: "I have read and accepted"
                text1: "Privacy Policy"
                text2: "and"
                text3: "Terms of Service"
                style1: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                style3: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
                property int firstTaps: 0
                property int secondTaps: 0
                onFirstTapped: firstTaps++
                onSecondTapped: secondTaps++
            }
            DefaultRichText { objectName: "richPlain"; text: "Amount"; text1: "BTC" }
            Row {
                spacing: 16
                ChooseServiceCard { objectName: "serviceByUsername"; title: "By Username"; explanation: "add a contact who uses korvalent" }
                ChooseServiceCard { objectName: "serviceByAddress"; title: "By Wallet Address"; explanation: "add any blockchain address" }
                ChooseServiceCard { objectName: "serviceEmpty" }
            }
        }
    }

    Component {
        id: fieldsPage
        Column {
            padding: 16
            spacing: 20
            Row {
                spacing: 16
                PrimaryInputField { objectName: "primaryField"; width: 400; hintText: "Search currency" }
                PrimaryInputField {
                    objectName: "primaryFieldFilled"
                    width: 400
                    filled: true
                    text: "0.25"
                    prefixIcon: Component { Image { width: 20; height: 20; source: "qrc:/assets/images/search_icon.svg" } }
                }
            }
            Row {
                spacing: 16
                LabeledInputField { objectName: "labeledField"; width: 420; label: "Email"; hintText: "Enter your email" }
                LabeledInputField {
                    objectName: "labeledError"
                    width: 420
                    label: "Password"
                    text: "secret"
                    hidden: true
                    errorText: "Password must contain at least 8 characters"
                    errorBorderColor: MyColors.errorRed500
                }
            }
            Row {
                spacing: 16
                LabeledInputField {
                    objectName: "labeledCounter"
                    width: 420
                    label: "Name"
                    text: "Satoshi"
                    maximumLength: 20
                    suffixText: "BTC"
                }
            }
            Rectangle { objectName: "emptyArea"; width: 300; height: 200; color: "transparent" }
        }
    }

    Component {
        id: pinsPage
        Column {
            padding: 16
            spacing: 20
            PinFields { objectName: "pinEmpty"; autoFocus: false }
            PinFields {
                objectName: "pinPartial"
                autoFocus: false
                Component.onCompleted: controller.text = "123"
            }
            PinFields {
                objectName: "pinError"
                autoFocus: false
                error: true
                Component.onCompleted: controller.text = "123456"
            }
            PinCodeField {
                objectName: "pinCircle"
                autoFocus: false
                circle: true
                cellWidth: 24
                cellHeight: 24
                cellSpacing: 8
                filledFillColor: MyColors.alternativeViolet600
                filledBorderColor: MyColors.alternativeViolet600
                emptyBorderColor: MyColors.neutralGrey400
                hidingDelegate: Component { Item {} }
                Component.onCompleted: controller.text = "12"
            }
            PinFields { objectName: "pinTyped" }
        }
    }

    Component {
        id: headerPage
        Column {
            MainHeaderBar {
                objectName: "headerWithSearch"
                width: gallery.width
                title: "transactions"
                searchHint: "Search for Transactions"
                userName: "satoshi"
                property int menuPresses: 0
                property int avatarClicks: 0
                property string lastSearch
                onMenuRequested: menuPresses++
                onAvatarClicked: avatarClicks++
                onSearchChanged: text => lastSearch = text
            }
            Item { width: 1; height: 24 }
            MainHeaderBar {
                objectName: "headerHome"
                width: gallery.width
                title: "dashboard"
                hideSearch: true
                userName: ""
            }
            MainHeaderBar {
                objectName: "headerSession"
                width: gallery.width
                title: "home"
                hideSearch: true
            }
        }
    }

    Component {
        id: dialogsPage
        Item {
            Row {
                x: 40
                y: 40
                spacing: 40
                LoadingDialog { objectName: "galleryLoading" }
                SendProgressDialog { objectName: "galleryInternalSend"; internalSend: true }
                SendProgressDialog { objectName: "galleryAddressSend"; internalSend: false }
            }
            ToastLayer { anchors.fill: parent }
        }
    }

    Component {
        id: lottiePage
        Row {
            spacing: 20
            LottieBox { objectName: "lottieLoading"; width: 100; height: 100; naturalWidth: 100; naturalHeight: 100; loops: true; source: "qrc:/assets/lottie/lottie-loading-animation.json" }
            LottieBox { objectName: "lottieSend"; width: 150; height: 150; naturalWidth: 300; naturalHeight: 300; loops: true; source: "qrc:/assets/lottie/lottie-send-loading.json" }
            LottieBox { objectName: "lottieSplash"; width: 200; height: 200; naturalWidth: 400; naturalHeight: 400; source: "qrc:/assets/lottie/lottie-splash.json" }
        }
    }
}
