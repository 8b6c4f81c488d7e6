// The print window's slip files: the web slip and web tax files and the Excel
// slip workbooks, asked with the window's own dialogs.

#include "registers/gui/PrnUnt.h"

#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "registers/SlipExports.h"

#include <QFileDialog>

void TPrnFrm::SetPayHistorySaver(std::function<void(int, int)> saver)
{
    m_payHistorySaver = std::move(saver);
}

ExportWindows TPrnFrm::SlipExportWindows()
{
    ExportWindows w;
    w.saveFile = [this](const QString &proposed, const QString &filter, const QString &suffix) {
        // "Text (*.x)|*.x|…": the dialog shows the texts, which name their patterns.
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList names;
        for (qsizetype i = 0; i < parts.size(); i += 2)
            names << parts[i];
        m_sdd->setNameFilters(names);
        m_sdd->setDefaultSuffix(suffix);
        m_sdd->selectFile(proposed);
        if (m_sdd->exec() != QDialog::Accepted)
            return QString();
        return m_sdd->selectedFiles().value(0);
    };
    w.chooseFolder = [this] {
        if (m_sld->exec() != QDialog::Accepted)
            return QString();
        return m_sld->selectedFiles().value(0);
    };
    w.information = [this](const QString &text) { InfoBox(this, text); };
    w.messageList = [this](const QStringList &lines) {
        TMesFrm window(this);
        window.ShowList(lines);
    };
    w.savePayHistory = m_payHistorySaver;
    return w;
}

void TPrnFrm::WebExportFile(int mode)
{
    RunWebExportFile(data(), mode, *this, SlipExportWindows(), m_dispatcher.Today());
}

void TPrnFrm::ExcelSlipExport()
{
    RunExcelSlipExport(data(), *this, SlipExportWindows(), m_dispatcher.Today());
}
