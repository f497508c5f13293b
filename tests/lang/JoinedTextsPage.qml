import QtQuick
import Korvalent

// The texts the client builds from several catalogue texts, as they read in
// one language: the sign-up terms line, the password rules, a field error, the
// receive warning, the quote countdown, news ages and, in Arabic and Urdu,
// texts that begin with a Latin word.
Rectangle {
    id: page
    required property var texts
    required property string rulesSentence
    required property bool rightToLeft
    color: "white"
    LayoutMirroring.enabled: page.rightToLeft
    LayoutMirroring.childrenInherit: true

    component Line: Text {
        width: parent.width
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        font.family: AppTheme.fontFamily
        font.pixelSize: 22
        color: MyColors.neutralGrey900
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        DefaultRichText {
            objectName: "termsLine"
            width: parent.width
            text: page.texts.terms[0]
            text1: page.texts.terms[1]
            text2: page.texts.terms[2]
            text3: page.texts.terms[3]
            style1: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
            style2: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            style3: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
            textDirection: page.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
        }
        DefaultRichText {
            objectName: "signUpLine"
            width: parent.width
            text: page.texts.signUp[0]
            text1: page.texts.signUp[1]
            text2: page.texts.signUp[2]
            text3: page.texts.signUp[3]
            style1: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
            style2: AppStyles.paragraph03.copyWith(MyColors.neutralGrey700)
            style3: AppStyles.paragraph03SemiBold.copyWith(MyColors.alternativeViolet600)
            textDirection: page.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
        }
        Text {
            objectName: "passwordRules"
            width: parent.width
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            text: page.rulesSentence
        }
        Line { objectName: "fieldError"; text: page.texts.fieldError; color: MyColors.errorRed500 }
        Line { objectName: "emailError"; text: page.texts.emailError; color: MyColors.errorRed500 }
        Line { objectName: "receiveWarning"; text: page.texts.warning }
        Line { objectName: "quoteCountdown"; text: page.texts.countdown; color: MyColors.alternativeViolet600 }
        Repeater {
            model: page.texts.ages
            delegate: Line {
                required property string modelData
                text: modelData
                color: MyColors.neutralGrey700
            }
        }
        Repeater {
            model: page.texts.latinLed
            delegate: DefaultText {
                required property string modelData
                width: parent.width
                text: modelData
                capitalizeFirst: false
                textDirection: page.rightToLeft ? Qt.RightToLeft : Qt.LayoutDirectionAuto
            }
        }
    }
}
