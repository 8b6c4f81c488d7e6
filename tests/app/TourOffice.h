#pragma once

// The small office the window tour runs on: the program's Thai interface font
// and window placement, a database with one unit, one sub-unit and two
// persons, and the main window shown and activated as at the start.

#include "foundation/DatUnt.h"
#include "foundation/gui/ScreenFit.h"
#include "foundation/gui/ThaiInterface.h"
#include "payrecords/gui/MainUnt.h"

#include "payrecords/MainTestSupport.h"
#include "registers/ReportTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class TourOffice : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetUpThaiInterface(*qApp);
        PlaceWindowsOnScreen();
    }

    void SetUp() override
    {
        schematest::copyProgramFiles(folder.path());
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        windows = std::make_unique<ProgramWindows>(folder.path());
        for (const char *insert :
             {"insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขตพื้นที่การศึกษา')",
              "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, SALARY1, PID) "
              "values ('01', '01', '01', 1, 'นาย', 'สมชาย ใจดี', 25430, '3100100123456')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, SALARY1, PID) "
              "values ('01', '01', '01', 2, 'นาง', 'สมศรี มีสุข', 18000, '3100100123457')"})
            DatFrm->ZConnect.execute(QString::fromUtf8(insert));
        MainFrm->show();
        {
            maintest::StandInUser user;
            MainFrm->FormActivate();
        }
        QApplication::processEvents();
    }

    void TearDown() override { windows.reset(); }

    testsupport::TempFolder folder;
    reporttest::RecordingPrintServices services;
    std::unique_ptr<ProgramWindows> windows;
};
