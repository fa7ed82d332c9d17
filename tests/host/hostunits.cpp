// Host services whose wrong answers would mislead the suite: intersections,
// angles, number text in both directions, lists and the LISP reader.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "aced.h"
#include "api_internal.h"
#include "call_stack.h"
#include "lisp.h"
#include "sds.h"

namespace {

struct intersCase {
  const char* name;
  double a1[3], a2[3], b1[3], b2[3];
  int teston;
  int rc;
  double x, y;
};

TEST(HostGeometry, IntersectionsHonourTheSegmentBounds) {
  const intersCase cases[] = {
      {"crossing inside both", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, RTNORM, 1, 1},
      {"beyond segment a, bounded", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, 1, RTNONE, 0, 0},
      {"beyond segment a, unbounded", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0, RTNORM, 2, 0},
      {"touching at an end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 1, RTNORM, 1, 0},
      {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, RTNONE, 0, 0},
      {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, RTNONE, 0, 0},
      {"edge in space against a plumb line", {4, -5, 0}, {4, 5, 10}, {4, 0, 0}, {4, 0, 1}, 0,
       RTNORM, 4, 0},
      {"skew lines", {0, 0, 0}, {1, 0, 0}, {0.5, -1, 1}, {0.5, 1, 1}, 0, RTNONE, 0, 0},
      {"survey coordinates",
       {500000, 4500000, 0}, {500002, 4500002, 0}, {500000, 4500002, 0}, {500002, 4500000, 0},
       1, RTNORM, 500001, 4500001},
  };
  for (const auto& c : cases) {
    sds_point r = {0, 0, 0};
    EXPECT_EQ(sds_inters(c.a1, c.a2, c.b1, c.b2, c.teston, r), c.rc) << c.name;
    if (c.rc == RTNORM) {
      EXPECT_DOUBLE_EQ(r[0], c.x) << c.name;
      EXPECT_DOUBLE_EQ(r[1], c.y) << c.name;
    }
    if (std::string(c.name) == "edge in space against a plumb line") {
      EXPECT_DOUBLE_EQ(r[2], 5);
    }
    ads_point r2;
    EXPECT_EQ(acdbInters(c.a1, c.a2, c.b1, c.b2, c.teston, r2), c.rc) << c.name;
  }
}

// A TIN edge in space meets the plumb line through its own plan crossing
// with a cut line, whatever the size of the coordinates: the crossing holds
// its coordinates only to their last place, which at northings of tens of
// millions is more than a billionth of the edge's length.
TEST(HostGeometry, EdgesMeetPlumbLinesThroughTheirCrossingsAtAnyCoordinateSize) {
  std::mt19937 rng(17000000);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (double size : {1.0, 4.0e6, 1.7e7, 1.746e7, 6.0e7, 1.0e8}) {
    int lost = 0;
    for (int i = 0; i < 400; ++i) {
      const double e1[3] = {size * 0.12 + unit(rng), size + unit(rng), 0.5 + unit(rng)};
      const double e2[3] = {e1[0] + 2 * unit(rng), e1[1] + 2 * unit(rng), 1 + unit(rng)};
      const double mx = 0.5 * (e1[0] + e2[0]), my = 0.5 * (e1[1] + e2[1]);
      const double s1[3] = {mx - 3, my + unit(rng), 0}, s2[3] = {mx + 3, my + unit(rng), 0};
      const double p1[3] = {e1[0], e1[1], 0}, p2[3] = {e2[0], e2[1], 0};
      sds_point c;
      if (sds_inters(s1, s2, p1, p2, 1, c) != RTNORM) continue;
      const double v1[3] = {c[0], c[1], 0}, v2[3] = {c[0], c[1], 1};
      sds_point on;
      if (sds_inters(e1, e2, v1, v2, 0, on) != RTNORM) {
        ++lost;
        continue;
      }
      const double t = std::hypot(c[0] - e1[0], c[1] - e1[1]) /
                       std::hypot(e2[0] - e1[0], e2[1] - e1[1]);
      EXPECT_NEAR(on[2], e1[2] + t * (e2[2] - e1[2]), 1e-6) << size;
    }
    EXPECT_EQ(lost, 0) << "at " << size;
  }
  // Skew lines stay apart: a gap far above the coordinates' last place.
  const double a1[3] = {2000000, 17000000, 0.5}, a2[3] = {2000001, 17000000.1, 1.0};
  const double b1[3] = {2000000.4, 17000000.05, 0}, b2[3] = {2000000.4, 17000000.05, 1};
  sds_point r;
  EXPECT_EQ(sds_inters(a1, a2, b1, b2, 0, r), RTNONE);
}

TEST(HostGeometry, AnglesLieInTheFullTurn) {
  const double o[3] = {0, 0, 0};
  const struct {
    double x, y, want;
  } cases[] = {{1, 0, 0}, {0, 1, M_PI / 2}, {-1, 0, M_PI}, {0, -1, 3 * M_PI / 2},
               {1, -1e-300, 0}};
  for (auto& c : cases) {
    const double p[3] = {c.x, c.y, 0};
    double a = sds_angle(o, p);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * M_PI);
    EXPECT_NEAR(a, c.want, 1e-12) << c.x << "," << c.y;
  }
}

TEST(HostGeometry, PolarAndDistance) {
  const double o[3] = {1, 1, 5};
  sds_point p;
  sds_polar(o, M_PI / 2, 2, p);
  EXPECT_NEAR(p[0], 1, 1e-15);
  EXPECT_DOUBLE_EQ(p[1], 3);
  EXPECT_DOUBLE_EQ(p[2], 5);
  const double a[3] = {0, 0, 0}, b[3] = {3, 4, 12};
  EXPECT_DOUBLE_EQ(sds_distance(a, b), 13);
}

TEST(HostConversions, RtosRoundsAtThePrecision) {
  const struct {
    double v;
    int prec;
    const char* want;
  } cases[] = {{2, -1, "2.0000"},        {2.00006, 4, "2.0001"},  {2.00004999, 4, "2.0000"},
               {-0.00004, 4, "0.0000"},  {-1.5, 0, "-2"},         {123.456, 2, "123.46"},
               {1234567.891, 3, "1234567.891"}, {0.125, 2, "0.12"}, {-7.25, 1, "-7.2"}};
  for (auto& c : cases) {
    char buf[64];
    ASSERT_EQ(sds_rtos(c.v, 2, c.prec, buf, sizeof buf), RTNORM);
    EXPECT_STREQ(buf, c.want) << c.v << " at " << c.prec;
    wchar_t wbuf[64];
    ASSERT_EQ(acdbRToS(c.v, 2, c.prec, wbuf), RTNORM);
    EXPECT_EQ(narrow(wbuf), c.want);
  }
  char small[4];
  EXPECT_EQ(sds_rtos(1234.5, 2, 2, small, sizeof small), RTERROR);
}

TEST(HostConversions, DistofAcceptsPlainDecimalNumbersOnly) {
  const struct {
    const char* text;
    bool ok;
    double v;
  } cases[] = {{"1.5", true, 1.5}, {"-3", true, -3},   {".5", true, 0.5}, {"5.", true, 5},
               {"+2", true, 2},    {"1e3", true, 1000}, {"", false, 0},    {"abc", false, 0},
               {"1.5x", false, 0}, {" 1", false, 0},   {"1 ", false, 0},  {".", false, 0},
               {"-", false, 0},    {"1e", false, 0},   {"inf", false, 0}, {"nan", false, 0},
               {"1e999", false, 0}};
  for (auto& c : cases) {
    double v = -99;
    EXPECT_EQ(sds_distof(c.text, -1, &v), c.ok ? RTNORM : RTERROR) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
  }
}

TEST(HostLists, BuildlistTypesEachValueByItsCode) {
  const double p[3] = {1, 2, 3};
  resbuf* l = sds_buildlist(RTDXF0, L"LINE", 8, "ZT_Mesh", 10, p, 40, 2, 62, 5, RTNONE);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->restype, RTDXF0);
  EXPECT_EQ(l->str(), "LINE");
  EXPECT_EQ(l->rbnext->wstr(), L"ZT_Mesh");
  EXPECT_DOUBLE_EQ(l->rbnext->rbnext->rpoint()[2], 3);
  EXPECT_DOUBLE_EQ(l->rbnext->rbnext->rbnext->rreal(), 2.0);  // an int given for a real group
  EXPECT_EQ(l->rbnext->rbnext->rbnext->rbnext->rint(), 5);
  sds_relrb(l);
  // A string where a point belongs makes no list.
  EXPECT_EQ(acutBuildList(10, "oops", RTNONE), nullptr);
}

TEST(HostLisp, ReaderAndPrinterAgree) {
  using namespace cadhost::lisp;
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"(1 2.5 \"a\\\"b\")", "(1 2.5 \"a\\\"b\")"},
               {"'(a . 3)", "(QUOTE (A . 3))"},
               {"(18.0)", "(18.0)"},
               {"()", "nil"},
               {"(1e3)", "(1000.0)"}};
  for (auto& c : cases) {
    auto forms = read_all(c.in);
    ASSERT_EQ(forms.size(), 1u) << c.in;
    EXPECT_EQ(print(forms[0]), c.out) << c.in;
  }
  bool incomplete = false;
  read_all("(setq a (list 1", &incomplete);
  EXPECT_TRUE(incomplete);
  EXPECT_THROW(read_all(")"), error);
}

TEST(HostLisp, EvaluatesDefunSetqAndArithmetic) {
  using namespace cadhost::lisp;
  environment env;
  auto run = [&](const char* text) {
    value v;
    for (auto& f : read_all(text)) v = env.eval(f);
    return print(v);
  };
  EXPECT_EQ(run("(setq a 2 b 3.5)"), "3.5");
  EXPECT_EQ(run("(+ a b)"), "5.5");
  EXPECT_EQ(run("(defun twice (x / y) (setq y (* 2 x)) y) (twice 21)"), "42");
  EXPECT_EQ(run("y"), "nil");  // locals do not leak
  EXPECT_EQ(run("(strcat \"ZT\" \"12\")"), "\"ZT12\"");
  EXPECT_THROW(run("(nosuchfunction)"), error);
  EXPECT_THROW(run("(/ 1 0)"), error);
}

// Nesting up to the limit reads and prints; one level more is refused with
// an error, whether by brackets or by quotes.
TEST(HostLisp, ReaderRefusesNestingBeyondTheLimit) {
  using namespace cadhost::lisp;
  auto nested = [](int levels) {
    return std::string(static_cast<size_t>(levels), '(') + "1" +
           std::string(static_cast<size_t>(levels), ')');
  };
  auto forms = read_all(nested(max_depth));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(print(forms[0]).size(), static_cast<size_t>(2 * max_depth + 1));
  const std::string too_deep[] = {nested(max_depth + 1), nested(100000),
                                  std::string(100000, '\'') + "x",
                                  std::string(100000, '(')};
  for (const auto& text : too_deep) {
    bool incomplete = false;
    try {
      read_all(text, &incomplete);
      ADD_FAILURE() << "read " << text.substr(0, 20);
    } catch (const error& e) {
      EXPECT_NE(std::string(e.what()).find("too deep"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(incomplete);
  }
}

TEST(HostLisp, EvaluatorRefusesRecursionBeyondTheLimit) {
  using namespace cadhost::lisp;
  environment env;
  auto run = [&](const std::string& text) {
    value v;
    for (auto& f : read_all(text)) v = env.eval(f);
    return print(v);
  };
  auto too_deep = [&](const std::string& text) {
    try {
      run(text);
    } catch (const error& e) {
      return std::string(e.what()).rfind("too deep", 0) == 0;
    }
    return false;
  };
  run("(defun f (x) (f x))");
  EXPECT_TRUE(too_deep("(f 1)"));
  // Each level of this recursion evaluates three forms, one inside the other.
  run("(defun depth (n) (if (> n 0) (+ 1 (depth (- n 1))) 0))");
  const std::string deepest = std::to_string(max_depth / 3 - 1);
  EXPECT_EQ(run("(depth " + deepest + ")"), deepest);
  EXPECT_TRUE(too_deep("(depth 100000)"));
  // The environment is whole after a refusal: parameters are restored.
  EXPECT_EQ(run("(setq n 7) (depth 3) n"), "7");
  EXPECT_TRUE(too_deep("(setq n 8) (depth 5000)"));
  EXPECT_EQ(run("n"), "8");
  // Lists built in a loop nest no deeper than lists read.
  EXPECT_TRUE(too_deep("(setq x nil i 0) (while (< i 100000) (setq x (list x) i (+ i 1)))"));
  EXPECT_EQ(run("i"), std::to_string(max_depth));
}

TEST(HostLisp, IntegersWrapAroundIn32Bits) {
  using namespace cadhost::lisp;
  environment env;
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"(+ 2147483647 1)", "-2147483648"},
               {"(- -2147483648 1)", "2147483647"},
               {"(- -2147483648)", "-2147483648"},
               {"(* 65536 65536)", "0"},
               {"(* 100000 100000)", "1410065408"},
               {"(* 100000 100000 100000 100000 100000 100000)", "1073741824"},
               {"(/ -2147483648 -1)", "-2147483648"},
               {"(/ 7 -2)", "-3"},
               {"(+ 2147483647 1.0)", "2.14748e+09"},
               {"2147483648", "2.14748e+09"},
               {"(atoi \"4294967297\")", "1"},
               {"(itoa 2147483647.9)", "\"2147483647\""},
               {"(nth 1.0 '(a b))", "B"}};
  for (auto& c : cases) {
    auto forms = read_all(c.in);
    ASSERT_EQ(forms.size(), 1u) << c.in;
    EXPECT_EQ(print(env.eval(forms[0])), c.out) << c.in;
  }
  for (const char* bad : {"(itoa 1e10)", "(nth 1e300 '(a))", "(itoa (* 1e308 10.0))"})
    EXPECT_THROW(env.eval(read_all(bad)[0]), error) << bad;
}

// A thread made for deep work has the stack asked for, and what its work
// throws is thrown to the caller.
TEST(HostStack, WorkRunsOnAStackOfTheSizeAsked) {
  constexpr std::size_t size = std::size_t{64} << 20;
  std::size_t left = 0;
  cadhost::run_on_stack(size, [&] { left = cadhost::stack_left(); });
  EXPECT_GT(left, size - (std::size_t{1} << 20));
  EXPECT_LE(left, size);
  EXPECT_THROW(cadhost::run_on_stack(size, [] { throw cadhost::lisp::error("x"); }),
               cadhost::lisp::error);
}

// The nesting limit holds on the session's stack whatever a level takes in
// this build; on a small stack the recursion stops, with an error, where the
// stack ends instead of overflowing it.
TEST(HostLisp, RecursionStopsWhereTheStackEnds) {
  using namespace cadhost::lisp;
  const std::string nested = std::string(max_depth, '(') + "1" + std::string(max_depth, ')');
  const struct {
    const char* what;
    std::size_t stack;
    std::function<void(environment&)> work;
    std::string message;
  } cases[] = {
      {"recursion, session's stack", cadhost::session_stack_bytes,
       [](environment& env) { env.eval(read_all("(f 1)")[0]); },
       "too deep: calls nested more than 2000 levels"},
      {"recursion, small stack", std::size_t{192} << 10,
       [](environment& env) { env.eval(read_all("(f 1)")[0]); },
       "more than the stack holds"},
      {"nesting read, small stack", std::size_t{192} << 10,
       [&](environment&) { read_all(nested); }, "more than the stack holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    environment env;
    env.eval(read_all("(defun f (x) (f x))")[0]);
    std::string message;
    cadhost::run_on_stack(c.stack, [&] {
      try {
        c.work(env);
      } catch (const error& e) {
        message = e.what();
      }
    });
    EXPECT_EQ(message.rfind("too deep: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // The environment stays usable.
    EXPECT_EQ(print(env.eval(read_all("(+ 1 2)")[0])), "3");
  }
}

// A loop is polled for the user's break after each pass: a break ends the
// whole evaluation, the loop inside a function and the forms after it
// included, and leaves the environment usable.
TEST(HostLisp, ABreakEndsALoopThatNeverEnds) {
  using namespace cadhost::lisp;
  environment env;
  int polls = 0;
  env.user_break = [&] { return ++polls == 3; };
  auto run = [&](const char* text) {
    value v;
    for (auto& f : read_all(text)) v = env.eval(f);
    return print(v);
  };
  for (const char* loop : {"(while t)", "(while 0 (setq i (+ i 1)))",
                           "(progn (defun spin () (while t (setq i (+ i 1)))) (spin) (setq i -1))"}) {
    polls = 0;
    run("(setq i 0)");
    EXPECT_THROW(run(loop), cancelled) << loop;
    EXPECT_EQ(polls, 3) << loop;
    EXPECT_NE(run("i"), "-1") << loop;
  }
  EXPECT_EQ(run("i"), "3");
  // A loop that ends by its condition ends as before; one that never runs
  // is not polled.
  polls = 0;
  EXPECT_EQ(run("(setq i 0) (while (< i 2) (setq i (+ i 1)))"), "2");
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(run("(while nil 1)"), "nil");
  EXPECT_EQ(polls, 2);
}

// nil where a symbol belongs is an error, not a crash.
TEST(HostLisp, NilWhereASymbolBelongs) {
  using namespace cadhost::lisp;
  environment env;
  for (const char* text : {"(nil 1)", "(setq nil 1)", "(defun nil (x) x)", "(() 2)"}) {
    auto forms = read_all(text);
    ASSERT_EQ(forms.size(), 1u) << text;
    EXPECT_THROW(env.eval(forms[0]), error) << text;
  }
}

}  // namespace
