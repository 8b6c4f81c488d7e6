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

void PrintSignatureBlock(TPrintControl &printer, TConfig &config, const std::array<float, 3> &x, bool payerTitle,
                         float bottom)
{
    PrintSignatureBlock(printer, ReadSignerSettings(config), x, payerTitle, bottom);
}

void PrintSignatureBlock(TPrintControl &printer, const SignerSettings &signer, const std::array<float, 3> &x,
                         bool payerTitle, float bottom)
{
    const float left = x[1];
    const float right = x[2];
    const auto width = [&printer](const QString &text) { return printer.PixelToInchX(printer.TextWidth(text)); };
    const auto before = [&](const QString &text) { printer.WriteAt(text, left - width(text) - 0.01f, printer.GetY()); };

    const float y0 = printer.GetY();
    const float lineHeight = printer.LineHeight();
    const bool named = !TrimBlanks(signer.name).isEmpty();
    // The lines the block has below its own where it may go on: a position
    // or date too long for one line is broken onto them rather than cut, so
    // that the words that end it ("รักษาราชการแทน") stay.
    const int ownLines = (named ? 1 : 0) + static_cast<int>(signer.positions.size());
    const float last = y0 - lineHeight + 0.5f + float(ownLines) * lineHeight;
    const float limit = bottom > 0 ? bottom : printer.BottomLimit();
    int spare = std::max(0, static_cast<int>((limit - last - lineHeight) / lineHeight));
    // The spare lines are shared among the texts that may take them.
    int sharing = static_cast<int>(signer.positions.size()) + (signer.date.isEmpty() ? 0 : 1);
    // A text that fits stands centred as it always did; a longer one keeps
    // inside the block rather than running into the form's boxes beside it,
    // a position or the date taking the room before the block as well
    // (x[0], where "ลงชื่อ" stands on the first line only).
    const float reach = x[0] > 0 && x[0] < left ? x[0] : left;
    const auto centred = [&](const QString &text, bool wraps) {
        const int share = wraps ? spare / std::max(1, sharing--) : 0;
        if (width(text) <= right - left) {
            printer.WriteAt(text, left + ((right - left) - width(text)) / 2, printer.GetY());
            return;
        }
        const float from = wraps ? reach : left;
        const int lines = WriteTextInBox(printer, text, from, printer.GetY(), right - from, 2, 1 + share);
        if (lines > 1) {
            spare -= lines - 1;
            printer.NewLines(lines - 1);
        }
    };

    before(QStringLiteral("ลงชื่อ"));
    if (payerTitle)
        printer.WriteAt(QStringLiteral("ผู้จ่ายเงิน"), right, y0);
    if (SignatureImage) {
        const float pictureLeft = right - left <= 1.5f ? left : left + (right - left) / 2 - 0.75f;
        printer.DrawImage(*SignatureImage, pictureLeft, y0 - lineHeight, 1.5f, 0.5f);
    }
    printer.SetY(y0 - lineHeight + 0.5f);

    if (named) {
        if (!signer.name.contains(QLatin1Char('(')))
            before(QStringLiteral("("));
        centred(signer.name, false);
        if (!signer.name.contains(QLatin1Char(')')))
            printer.WriteAt(QStringLiteral(")"), right, printer.GetY());
        printer.NewLine();
    }
    for (int i = 0; i < signer.positions.size(); ++i) {
        centred(i == 0 ? QStringLiteral("ตำแหน่ง  ") + signer.positions.at(i) : signer.positions.at(i), true);
        printer.NewLine();
    }
    if (!signer.date.isEmpty())
        centred(QStringLiteral("วันที่   ") + signer.date, true);
    else
        before(QStringLiteral("วันที่"));
}
