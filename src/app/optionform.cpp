#include "app/optionform.h"

#include "base/inifile.h"
#include "base/messages.h"
#include "app/mainform.h"
#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

TOptionForm::TOptionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("各種設定画面"));
}

void TOptionForm::FormCreate(TMainForm *mainForm, const QString &programDir, const QString &iniPath)
{
    m_main = mainForm;
    m_iniPath = iniPath;

    BackgroundNames.clear();
    const QString dir = programDir + QStringLiteral("background");
    QStringList names;
    ListRecipeNames(dir, &names);
    for (const QString &name : names) {
        if (name.size() > 4 && name.right(4).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0)
            BackgroundNames.append(name.left(name.size() - 4));
    }
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(BackgroundNames.begin(), BackgroundNames.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    TIniFile ini(iniPath);
    ReadOptions(ini, *this);
    if (m_main)
        m_main->ApplyOptions(true);
    Q_EMIT choicesChanged();
}

void TOptionForm::FormDestroy()
{
    if (m_iniPath.isEmpty())
        return;
    TIniFile ini(m_iniPath);
    if (!WriteOptions(ini, *this))
        Messages::Error(m_main, QStringLiteral("Save Error. Msg=") + ini.LastError());
}
