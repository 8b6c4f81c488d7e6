/*
 * Reads a typed amount with ReadAmountText, turns its kind into an amount or a problem, and words
 * that problem in Thai for the officer.
 */
#include "banking/TypedAmount.h"

#include "foundation/reading/AmountText.h"

TypedAmount ReadTypedAmount(const QString &text)
{
    const AmountText read = ReadAmountText(text, 2);
    switch (read.kind) {
    // Blank yields the defaults, whose problem is None, so ok() is true for an empty box.
    case AmountText::Kind::Blank: return {};
    case AmountText::Kind::Number: return {read.amount, TypedAmountProblem::None};
    case AmountText::Kind::TooManyDecimals: return {Currency(), TypedAmountProblem::TooManyDecimals};
    case AmountText::Kind::TooLarge: return {Currency(), TypedAmountProblem::TooLarge};
    // Leaves the switch for the shared refusal below, which needs no case of its own.
    case AmountText::Kind::NotNumber: break;
    }
    return {Currency(), TypedAmountProblem::NotAnAmount};
}

QString TypedAmountProblemText(const TypedAmount &read, const QString &where, const QString &text)
{
    // Quoted with a blank on both sides, so it joins where and the reason without further spacing.
    const QString typed = QStringLiteral(" \"") + text + QStringLiteral("\" ");
    switch (read.problem) {
    case TypedAmountProblem::NotAnAmount:
        return where + typed
            + QStringLiteral("ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)");
    case TypedAmountProblem::TooManyDecimals:
        return where + typed + QStringLiteral("จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง");
    case TypedAmountProblem::TooLarge:
        return where + typed + QStringLiteral("จำนวนเงินเกินขนาดที่เก็บได้");
    case TypedAmountProblem::None:
        break;
    }
    return {};
}
