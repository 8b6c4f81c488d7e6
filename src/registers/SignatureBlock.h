#pragma once

#include <QImage>

#include <array>
#include <optional>

class TConfig;
class TPrintControl;
struct SignerSettings;

// The signer's picture of a report run: loaded once with
// LoadSignaturePicture, printed by each PrintSignatureBlock, freed with
// FreeSignaturePicture at the end of the run.  None outside a run.
extern std::optional<QImage> SignatureImage;

// Loads the picture named by Signal/"Picture" when there is such a file;
// otherwise there is none.  A file that is there but is no picture ends the
// run with an error (std::runtime_error).
void LoadSignaturePicture(TConfig &config);
void FreeSignaturePicture();

// The signer's block on the current line, between x[1] (left) and x[2]
// (right) inches; a position or date too long for it may also take the room
// from x[0] (when above 0) to x[1].  "ลงชื่อ" before the block (and
// "ผู้จ่ายเงิน" after it with payerTitle), the picture 1.5 × 0.5 in from one
// line above, then the name in parentheses, the position lines and the date,
// each centred in the block.  A position or date too long for the block is
// broken onto further lines while the block stays above bottom (the page's
// bottom limit when 0); a name keeps to its line.  Y ends on the date's
// (last) line.
void PrintSignatureBlock(TPrintControl &printer, TConfig &config, const std::array<float, 3> &x, bool payerTitle,
                         float bottom = 0);
// The same from settings read once for a run of many pages.
void PrintSignatureBlock(TPrintControl &printer, const SignerSettings &signer, const std::array<float, 3> &x,
                         bool payerTitle, float bottom = 0);
