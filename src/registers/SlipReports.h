#pragma once

#include <QImage>
#include <QString>

#include <optional>

struct ReportRun;

// The salary slips of the report codes 1, 201 and 215.

// The slip logo, System/"Logo File" (a name without a folder is looked up in
// appDir): none when no such picture can be read.
std::optional<QImage> SlipLogo(const QString &appDir);

// Code 1: the slips of every payable person of the person list from its first
// row, two to a page with the cut mark between them, numbered 1, 2, 3 …; in
// the first layout while System/"Print Pay" is on, else the compact one.
// reportOption 0 prints the signer's block on every slip.
void PrintPaySlips(ReportRun &run);
// Code 201: the slip of the current person, with the deductions held back
// this month; the signer's block (reportOption 0) without his picture.
void PrintCurrentSlip(ReportRun &run);
// Code 215: the slip of the current row of the pay history (data.PayTbl) in
// the first layout, for the month and Buddhist-era year the pay history
// window shows, with the signer's texts.  Without a month of the history
// open, or with one that holds nobody, it says NoPayHistoryText() and draws
// nothing.
void PrintHistorySlip(ReportRun &run, int month, int year);

// "ไม่มีข้อมูลสำรองรายการรับ/จ่าย": nothing of the pay history to show.
QString NoPayHistoryText();
