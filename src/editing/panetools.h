#pragma once

#include <QObject>

class QMenu;
class QTextEdit;
class TRecipeHost;
class TRecipePanes;

// The editing commands of the recipe panes' context menu: copy, paste,
// full-width digits to ordinary ones and lining the ingredients up on the
// selected text.
class TPaneTools : public QObject {
    Q_OBJECT
public:
    static const QString WordWrapWarning;
    static const QString TooWideWarning;

    TPaneTools(TRecipeHost &host, QMenu *paneMenu, QObject *parent = nullptr);

    void Copy1Click();
    void Paste3Click();
    void N18Click();
    // tag 1: plain alignment; tag 2: with leader dots.
    void N45Click(int tag);

private:
    QTextEdit *menuPane() const;
    void REPopupMenuPopup();

    TRecipeHost &m_host;
    TRecipePanes *m_panes;
    QMenu *m_paneMenu;
};
