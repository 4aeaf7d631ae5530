// The formula editor's logic over the library's store in a temporary
// formula folder: opening, loading, new formulas, testing, submitting and
// closing, with the message boxes recorded.
#include <cstring>
#include <string>

#include "editor_test_support.h"
#include "formula/editor/FormulaEditorCore.h"
#include "formula/editor/ParamText.h"
#include "formula/functions/builtin_functions.h"
#include "formula/trace/FormulaTrace.h"
#include "platform/gbk.h"

namespace formula {
namespace {

// Each test gets its own formula folder from StoreFolder and one editor; the cases below that need
// a clean editor per row build their own instead of reusing this one.
class EditorCore : public editor_test::StoreFolder {
 protected:
  // Opens a new formula of kind 0 with a name, a Chinese name and a text.
  void TypeNewFormula(const char* name, const char* chinese, const char* text) {
    // Open comes first because NewFormula and the field edits work on the state Open loads from
    // the store.
    editor.Open();
    editor.Fields().kindSelection = 0;
    // NewFormula clears the fields, so the name, Chinese name and text are filled in only after
    // it.
    editor.NewFormula();  // the recorded box answers Yes
    editor.Fields().name = name;
    editor.Fields().chineseName = chinese;
    editor.Fields().formula = text;
  }

  // A condition formula in the kind-1 file (Open reloads the store from the files).
  void AddCondition() {
    // Written through the store and saved, so the record is only seen by an editor opened after
    // this call.
    SFormulaRecord record;
    record.nKind = 1;
    std::strcpy(record.szCode, "COND1");
    record.strFormula = "C>O;";
    TheFormulaStore().Formulas(1).push_back(record);
    TheFormulaStore().SaveAll();
  }

  // Tests drive this editor only through its fields and buttons and read back its status, messages
  // and the store.
  CFormulaEditorCore editor;
};

TEST_F(EditorCore, TypedTestedSubmittedAndReloaded) {
  TypeNewFormula("MYMA", GBK("我的均线"), "A:MA(CLOSE,N);\r\nB:A*2;");
  // One parameter row: the name, then four values in grid order, which reappear in that order
  // inside ^p(...) in the stored parameter text.
  editor.Fields().grid.cells[0] = {"N", "1", "100", "12", "1"};
  editor.Fields().groupSelection = 6;  // "均线型"
  // The messages are GBK, so they are converted to UTF-8 only to be readable if the test fails.
  ASSERT_EQ(editor.TestButton(), 1) << platform::GbkToUtf8(editor.Fields().messages);
  EXPECT_EQ(editor.Status().text, GBK("公式测试正常.....OK !"));
  EXPECT_EQ(editor.Status().colour, kStatusBlue);
  EXPECT_NE(editor.Fields().messages.find("A:......OK"),
            std::string::npos);  // the compiler's lines arrive

  // SubmitFormula is called only after a passing test, the order the editor is used in here.
  ASSERT_EQ(editor.SubmitFormula(), ESubmitResult::Submitted);
  editor.Close();
  // Close unhooks the editor as the trace window, so later compiles have no editor to write into.
  EXPECT_EQ(GetTraceWindow(), nullptr);

  // Clearing and loading again reads the record back from the files, so the checks below prove the
  // submit was written out, not just kept in memory.
  TheFormulaStore().Clear();
  TheFormulaStore().LoadAll();
  // The lower-case lookup still finds the name typed as MYMA.
  const SFormulaRecord* stored = TheFormulaStore().Find(0, "myma");
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->szName, GBK("我的均线"));
  // The grid row becomes name:^p(values);\r\n with the name lower-cased, e.g. N with 1,100,12,1
  // becomes n:^p(1,100,12,1);\r\n.
  EXPECT_STREQ(stored->szParams, "n:^p(1,100,12,1);\r\n");
  // The stored text is lower-cased while the line breaks are kept.
  EXPECT_EQ(stored->strFormula, "a:ma(close,n);\r\nb:a*2;");
  EXPECT_EQ(stored->nGroupHash, CCalcFace::GroupHash(GBK("均线型")));
  // Only NewFormula's question was shown; the test and the submit raised no box.
  EXPECT_TRUE(BoxTexts().size() == 1 &&
              BoxTexts()[0] == GBK("您清空当前内容，新建公式,还是保留当前内容进行修改?"));
}

TEST_F(EditorCore, SubmitRefusals) {
  struct Case {
    const char* what;
    const char* name;
    const char* chinese;
    const char* text;
    const char* message;
  } cases[] = {
      {"empty name", "", GBK("名称"), "A:1;", GBK("公式编译没有中英文名称，不能提交!")},
      {"empty Chinese name", "NEWONE", "", "A:1;", GBK("公式编译没有中英文名称，不能提交!")},
      {"same name in the kind, other case", "testzb", GBK("名称"), "A:1;",
       GBK("同种类型公式不能重名，不能提交!")},
      {"does not compile", "NEWONE", GBK("名称"), "A:1+;", GBK("公式编译没有通过，不能提交!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh editor per case, so no state from an earlier refusal carries into the next.
    CFormulaEditorCore fresh;
    fresh.Open();
    fresh.NewFormula();
    fresh.Fields().name = c.name;
    fresh.Fields().chineseName = c.chinese;
    fresh.Fields().formula = c.text;
    // Drops any box raised before the submit, so only the refusal's own message is compared.
    boxes.Clear();
    EXPECT_EQ(fresh.SubmitFormula(), ESubmitResult::Refused);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    // Kind 0 still holds its two formulas, so nothing was written.
    EXPECT_EQ(TheFormulaStore().SizeAtSet(0), 2);
    fresh.Close();
  }
}

TEST_F(EditorCore, TooLongParameterTextIsRefusedNotCut) {
  TypeNewFormula("LONGP", GBK("长参数"), "A:1;");
  // Each row reads like p0:^p(1,999…9,5.000…0,1);\r\n, about 97 characters, and all kGridRows rows
  // together pass the parameter text's limit.
  for (int r = 0; r < kGridRows; ++r)
    editor.Fields().grid.cells[size_t(r)] = {"P" + std::to_string(r), "1", std::string(40, '9'),
                                             "5." + std::string(40, '0'),
                                             "1"};  // about 97 characters a row
  boxes.Clear();
  // The test fails with the limit message in red instead of compiling a cut text.
  EXPECT_EQ(editor.TestButton(), 0);
  EXPECT_EQ(editor.Status().text, ParamTextTooLongMessage());
  EXPECT_EQ(editor.Status().colour, kStatusRed);
  EXPECT_EQ(editor.SubmitFormula(), ESubmitResult::Refused);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ParamTextTooLongMessage()});
  // Refused, not shortened: no record under the name exists afterwards.
  EXPECT_EQ(TheFormulaStore().Find(0, "LONGP"), nullptr);
}

TEST_F(EditorCore, EmptyGridValueIsReportedOncePerRowAndFailsTheTest) {
  TypeNewFormula("GAP", GBK("空值"), "A:N;");
  // Row 0 has an empty third cell; its values stop there, giving n:^p(1).
  editor.Fields().grid.cells[0] = {"N", "1", "", "5", "1"};
  // Row 1 has two empty cells but yields one box, and its values stop at the first gap: m:^p(1,2).
  editor.Fields().grid.cells[1] = {"M", "1", "2", "", ""};
  boxes.Clear();
  EXPECT_EQ(editor.TestButton(), 0);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{GBK("参数的值不能为空!"), GBK("参数的值不能为空!")}));
  EXPECT_EQ(editor.ParamText(), "n:^p(1);\r\nm:^p(1,2);\r\n");
  EXPECT_EQ(editor.Status().colour, kStatusRed);
  // The failing test also reports the bad parameter definition in the messages.
  EXPECT_NE(editor.Fields().messages.find(GBK("参数定义不对")), std::string::npos);
}

TEST_F(EditorCore, PresetIndicatorIsLoadedUpperCaseAndTestedLowerCase) {
  // The preset name is matched in any case: zb2param finds ZB2Param.
  editor.SetPresetName("zb2param");
  editor.Open();
  ASSERT_NE(editor.PresetNode(), nullptr);
  EXPECT_EQ(editor.PresetNode()->record, TheFormulaStore().Find(0, "ZB2Param"));
  // Mode 1 means an existing formula is shown; its key fields are locked and the editor starts
  // clean.
  EXPECT_EQ(editor.Mode(), 1);
  EXPECT_FALSE(editor.KeyFieldsEnabled());
  EXPECT_TRUE(editor.IsClean());
  EXPECT_EQ(editor.Fields().name, "ZB2Param");
  EXPECT_EQ(editor.Fields().formula, "T:N;\r\nS:M;");
  // The fields show the upper-case text, while the working record holds the lower-cased text that
  // was compiled.
  EXPECT_EQ(editor.WorkingRecord().strFormula, "t:n;\r\ns:m;");
  EXPECT_EQ(editor.Status().text, GBK("公式测试正常.....OK !"));
  EXPECT_EQ(editor.Fields().grid.cells[0][GRID_NAME], "N");
  // Grid values loaded from the store are shown with three decimals.
  EXPECT_EQ(editor.Fields().grid.cells[1][GRID_DEFAULT], "80.000");
  // The formula has two parameters, so the third row stays empty.
  EXPECT_TRUE(editor.Fields().grid.cells[2][GRID_NAME].empty());

  // Submitting an existing formula keeps its name and kind.
  editor.Fields().name = "OTHER";
  // Name and kind are changed here but ignored by the submit, since the key fields are locked for
  // an existing formula.
  editor.Fields().kindSelection = 3;
  editor.Fields().chineseName = GBK("改过");
  ASSERT_EQ(editor.SubmitFormula(), ESubmitResult::Submitted);
  const SFormulaRecord* record = TheFormulaStore().Find(0, "ZB2Param");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->szName, GBK("改过"));
  // Nothing was added under kind 3.
  EXPECT_EQ(TheFormulaStore().SizeAtSet(3), 0);
  // The three-decimal grid values are written back as shown, each parameter as its own line.
  EXPECT_STREQ(record->szParams,
               "n:^p(1.000,100.000,80.000,2.000);\r\nm:^p(1.000,100.000,80.000,2.000);\r\n");
}

TEST_F(EditorCore, PresetIsSearchedAmongIndicatorsOnly) {
  AddCondition();
  editor.SetPresetName("COND1");
  editor.Open();
  // The condition lives in kind 1, and the preset search looks at kind 0 only, so nothing is
  // shown.
  EXPECT_EQ(editor.PresetNode(), nullptr);
  EXPECT_TRUE(editor.Fields().name.empty());
}

TEST_F(EditorCore, NewFormulaStartTextByKind) {
  editor.Open();
  struct Case {
    int kind;
    const char* tail;
  } cases[] = {{0, ""}, {1, ""}, {2, "EXITSHORT: ;"}, {4, "RETURN: ;"}};
  for (const Case& c : cases) {
    editor.Fields().kindSelection = c.kind;
    editor.NewFormula();
    const std::string& text = editor.Fields().formula;
    // Every start text begins with the placeholder comment line.
    EXPECT_EQ(text.rfind(GBK("/*请在这里输入公式内容*/\r\n"), 0), 0u) << c.kind;
    // Checks that the text ends with the kind's tail; for kinds 0 and 1 the tail is empty, so only
    // kinds 2 and 4 are constrained.
    EXPECT_TRUE(text.size() >= std::strlen(c.tail) &&
                text.compare(text.size() - std::strlen(c.tail), std::string::npos, c.tail) == 0)
        << c.kind;
    EXPECT_EQ(editor.Mode(), 0);
    EXPECT_FALSE(editor.IsClean());
  }
  // Answering No keeps the text but still empties the names.
  editor.Fields().formula = "KEEP:1;";
  editor.Fields().name = "X";
  // No is queued for the next box; without an answer queued the recorded box answers Yes.
  boxes.QueueAnswer(IDNO);
  editor.NewFormula();
  EXPECT_EQ(editor.Fields().formula, "KEEP:1;");
  EXPECT_TRUE(editor.Fields().name.empty());
}

// 新建 after a formula with fixed Y-axis lines: the new formula is stored
// without them (its pane scales to its own values), and the message box
// holds its own test's lines only, not the shown formula's nor what a chart
// compiles meanwhile.
TEST_F(EditorCore, ANewFormulaKeepsNothingOfTheFormulaShownBefore) {
  TheFormulaStore().LoadAll();
  SFormulaRecord* shown = TheFormulaStore().Find(0, "ZB2Param");
  ASSERT_NE(shown, nullptr);
  // The stored grid lines are set and saved before Open, so the editor loads them from the files.
  std::strcpy(shown->szGridLines, "0");
  TheFormulaStore().SaveAll();
  editor.SetPresetName("ZB2Param");
  editor.Open();
  ASSERT_EQ(editor.Fields().gridLines, "0");
  ASSERT_NE(editor.Fields().messages.find("T:"), std::string::npos);

  editor.NewFormula();  // the recorded box answers Yes
  // NewFormula clears the grid lines, so the new formula is stored without fixed lines.
  EXPECT_EQ(editor.Fields().gridLines, "");
  EXPECT_EQ(editor.Fields().messages, "");
  // A compile by another caller while the editor is open adds nothing to its messages.
  EXPECT_EQ(TheCalcFace().SelectFormular(0, "TestZB"), 1);
  EXPECT_EQ(editor.Fields().messages, "");

  editor.Fields().name = "MYMA";
  editor.Fields().chineseName = GBK("我的均线");
  editor.Fields().formula = "M3:MA(CLOSE,3);\r\nM8:MA(CLOSE,8);";
  ASSERT_EQ(editor.TestButton(), 1);
  // Exactly the new test's two lines: nothing left from the formula shown before.
  EXPECT_EQ(editor.Fields().messages, "M3:......OK\r\nM8:......OK\r\n");
  ASSERT_EQ(editor.SubmitFormula(), ESubmitResult::Submitted);
  const SFormulaRecord* made = TheFormulaStore().Find(0, "MYMA");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->szGridLines, "");
}

TEST_F(EditorCore, ANewFormulaIsTestedUnderItsKindsRules) {
  TypeNewFormula("SYS", GBK("系统"), "X:CLOSE;");
  // Kind 2 is chosen after the text is typed, and the test applies that kind's rules, so the named
  // output X fails.
  editor.Fields().kindSelection = 2;  // trading systems have no named outputs
  EXPECT_EQ(editor.TestButton(), 0);
  editor.Fields().formula = "ENTERLONG:CLOSE>OPEN;";
  EXPECT_EQ(editor.TestButton(), 1);
  ASSERT_EQ(editor.SubmitFormula(), ESubmitResult::Submitted);
  // The submit files the formula under the kind selected at submit time.
  ASSERT_NE(TheFormulaStore().Find(2, "SYS"), nullptr);
  EXPECT_EQ(TheFormulaStore().Find(2, "SYS")->nKind, 2);
}

TEST_F(EditorCore, ChangedContentAsksBeforeAnotherFormulaIsShown) {
  editor.Open();
  const SFormulaTreeNode& kind0 = editor.Tree().kinds[0];
  const SFormulaTreeNode* testzb = FindFormulaItem(kind0, "TestZB");
  const SFormulaTreeNode* zb2 = FindFormulaItem(kind0, "ZB2Param");
  ASSERT_EQ(editor.SelectNode(testzb), ELoadResult::Loaded);
  editor.Fields().formula = "T:13;";
  // Marks the content as changed, which is what makes the next selection ask first.
  editor.OnFormulaChanged();
  boxes.Clear();
  boxes.QueueAnswer(IDNO);
  // Answering No leaves the edited text in place and reports Declined.
  EXPECT_EQ(editor.SelectNode(zb2), ELoadResult::Declined);
  EXPECT_EQ(editor.Fields().formula, "T:13;");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GBK("您确定要清空当前内容，浏览其他公式吗?")});
  EXPECT_EQ(editor.SelectNode(zb2), ELoadResult::Loaded);  // Yes this time
  EXPECT_EQ(editor.Fields().name, "ZB2Param");
  // Selecting a kind node loads no formula, only switches the current kind and its selection.
  EXPECT_EQ(editor.SelectNode(&editor.Tree().kinds[2]), ELoadResult::KindOnly);
  EXPECT_EQ(editor.CurrentKind(), 2);
  EXPECT_EQ(editor.Fields().kindSelection, 2);
  // By name, in any case, among the indicators only.
  EXPECT_TRUE(editor.SelectFormulaByName("testzb"));
  EXPECT_EQ(editor.Fields().name, "TestZB");
  EXPECT_EQ(editor.PresetNode(), testzb);
  // A missing name returns false and leaves the fields as they were.
  EXPECT_FALSE(editor.SelectFormulaByName("NOSUCH"));
  EXPECT_EQ(editor.Fields().name, "TestZB");
}

TEST_F(EditorCore, CompilerMessagesGoNowhereOnceClosed) {
  // Two outputs named A make the compile fail.
  TypeNewFormula("T1", GBK("一"), "A:1;\r\nA:2;");
  EXPECT_EQ(editor.TestButton(), 0);
  EXPECT_EQ(editor.Status().text, GBK("编译出错,具体见下边状态栏!"));
  const std::string messages = editor.Fields().messages;
  EXPECT_FALSE(messages.empty());
  editor.Close();
  EXPECT_EQ(GetTraceWindow(), nullptr);
  // A compile after the close (a chart's, say) reaches no editor.
  EXPECT_EQ(TheCalcFace().SelectFormular(0, "TestZB"), 1);
  EXPECT_EQ(editor.Fields().messages, messages);
}

TEST_F(EditorCore, ResultCarriesAreaAndFixedAxis) {
  struct Case {
    const char* lines;
    int axis;
  } cases[] = {
      {"0.0", 0}, {" -20,50", -20}, {"80,20", 80}, {"x", 0}, {"99999999999999", 2147483647}};
  for (const Case& c : cases) {
    CFormulaEditorCore fresh;
    fresh.Open();
    fresh.Fields().gridLines = c.lines;
    fresh.Fields().areaSelection = 1;
    fresh.Close();
    int area = -1, axis = -1;
    // GetResult still answers after Close, returning 1.
    EXPECT_EQ(fresh.GetResult(area, axis), 1);
    EXPECT_EQ(axis, c.axis) << c.lines;
  }
}

TEST_F(EditorCore, ImportFunctionAppendsTheNameAndItsBrackets) {
  editor.Open();
  editor.Fields().formula = "A:";
  // Indexes are looked up by name, so the test does not depend on the table's order.
  const auto table = BuiltinTable();
  int close = -1, ma = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    if (std::strcmp(table[i].szName, "CLOSE") == 0) close = int(i);
    if (std::strcmp(table[i].szName, "MA") == 0) ma = int(i);
  }
  ASSERT_TRUE(editor.ImportFunction(ma));
  ASSERT_TRUE(editor.ImportFunction(close));
  // MA is appended with (  ) after it, CLOSE is appended bare, and nothing is inserted between
  // them.
  EXPECT_EQ(editor.Fields().formula, "A:MA(  )CLOSE");
  // An index one past the table's end is rejected and changes nothing.
  EXPECT_FALSE(editor.ImportFunction(int(table.size())));
}

}  // namespace
}  // namespace formula
