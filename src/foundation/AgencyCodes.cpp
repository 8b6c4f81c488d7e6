/*
 * Builds the digit rules for the numbers agencies give out, all through DigitCode; the three that
 * may be dashed pass through one helper.
 */
#include "foundation/AgencyCodes.h"

namespace {

// Digits that may be parted by dashes, kept without them.
CodeRule dashedDigits(const QString &noun, int least, int most, bool blankAllowed)
{
    // The bounds count digits, not dashes; with longest left at 0, a 13-digit number may be typed
    // in up to 25 characters.
    CodeRule rule = DigitCode(noun, least, most, blankAllowed);
    rule.dashes = true;
    rule.keepDashes = false;
    return rule;
}

} // namespace

CodeRule EmployerNumberRule(bool blankAllowed)
{
    return dashedDigits(QStringLiteral("เลขบัญชีนายจ้าง"), 10, 10, blankAllowed);
}

CodeRule SocialSecurityBranchRule(bool blankAllowed)
{
    return DigitCode(QStringLiteral("ลำดับที่สาขา"), 1, 6, blankAllowed);
}

CodeRule CitizenIdRule(bool blankAllowed)
{
    return dashedDigits(QStringLiteral("เลขประชาชน"), 13, 13, blankAllowed);
}

CodeRule PersonTaxNumberRule(bool blankAllowed)
{
    return dashedDigits(QStringLiteral("เลขประจำตัวผู้เสียภาษี"), 10, 10, blankAllowed);
}
