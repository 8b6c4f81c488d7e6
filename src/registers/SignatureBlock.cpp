#include "registers/SignatureBlock.h"

#include "foundation/StrUtil.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/SignerSettings.h"

#include <QFileInfo>

#include <stdexcept>

std::optional<QImage> SignatureImage;

void LoadSignaturePicture(TConfig &config)
{
    SignatureImage.reset();
    const QString path = ReadSignerSettings(config).picture;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImage picture;
    if (!picture.load(path))
        throw std::runtime_error("the signature picture cannot be read: " + path.toStdString());
    SignatureImage = std::move(picture);
}

void FreeSignaturePicture()
{
    SignatureImage.reset();
}

void PrintSignatureBlock(TPrintControl &printer, TConfig &config, const std::array<float, 3> &x, bool payerTitle)
{
    PrintSignatureBlock(printer, ReadSignerSettings(config), x, payerTitle);
}

void PrintSignatureBlock(TPrintControl &printer, const SignerSettings &signer, const std::array<float, 3> &x,
                         bool payerTitle)
{
    const float left = x[1];
    const float right = x[2];
    const auto width = [&printer](const QString &text) { return printer.PixelToInchX(printer.TextWidth(text)); };
    const auto before = [&](const QString &text) { printer.WriteAt(text, left - width(text) - 0.01f, printer.GetY()); };
    // A long name or position keeps inside the block rather than running
    // into the form's boxes beside it.
    const auto centred = [&](const QString &text) {
        if (width(text) <= right - left)
            printer.WriteAt(text, left + ((right - left) - width(text)) / 2, printer.GetY());
        else
            WriteTextInBox(printer, text, left, printer.GetY(), right - left, 2);
    };

    const float y0 = printer.GetY();
    const float lineHeight = printer.LineHeight();
    before(QStringLiteral("ลงชื่อ"));
    if (payerTitle)
        printer.WriteAt(QStringLiteral("ผู้จ่ายเงิน"), right, y0);
    if (SignatureImage) {
        const float pictureLeft = right - left <= 1.5f ? left : left + (right - left) / 2 - 0.75f;
        printer.DrawImage(*SignatureImage, pictureLeft, y0 - lineHeight, 1.5f, 0.5f);
    }
    printer.SetY(y0 - lineHeight + 0.5f);

    if (!TrimBlanks(signer.name).isEmpty()) {
        if (!signer.name.contains(QLatin1Char('(')))
            before(QStringLiteral("("));
        centred(signer.name);
        if (!signer.name.contains(QLatin1Char(')')))
            printer.WriteAt(QStringLiteral(")"), right, printer.GetY());
        printer.NewLine();
    }
    for (int i = 0; i < signer.positions.size(); ++i) {
        centred(i == 0 ? QStringLiteral("ตำแหน่ง  ") + signer.positions.at(i) : signer.positions.at(i));
        printer.NewLine();
    }
    if (!signer.date.isEmpty())
        centred(QStringLiteral("วันที่   ") + signer.date);
    else
        before(QStringLiteral("วันที่"));
}
