#pragma once

class ReportCodes;
class ReportPrompts;

// Report code 10, the custom register: its designer TP10Frm runs before the
// dispatcher's confirmation (owner the print window) and fills the item list;
// the register asks its heading through prompts.
void RegisterCustomRegister(ReportCodes &codes, ReportPrompts &prompts);
// The same with the print window answering.
void RegisterCustomRegister(ReportCodes &codes);
