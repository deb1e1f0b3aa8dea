// The introduction of the help page: the script language's form, its arguments, the value stack,
// conversions, includes, functions and parameters.
#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpPage.h"

namespace
{
// Writes one section title of the introduction as an H5, the level the category sections also use.
// The text goes out as HTML, so a caller writes an ampersand as an entity, as the conversions
// heading does.
void Heading(const char* inText)
{
    // The element needs a name: it writes its end tag when it is destroyed, and an unnamed
    // temporary would be gone before the text is written.
    HTML_Element heading("H5");
    HTML_Write(inText);
}
} // namespace

// Writes fixed text in page order to the shared HTML writer and takes nothing from the category
// table. SE_WriteHelpPage calls it between the page heading and the category indexes, with a table
// cell open, so each list opened by hand here has to be ended here too. The strings are ready
// HTML, with entities and a few tags in them, and go out as they are unless HTML_Escape is called.
void SE_WriteHelpIntroduction()
{
    HTML_WriteBreakLine("The general format of a script is a succession of lines that contain "
                        "either nothing, a comment or a command in the form:");
    // A definition list with data but no term serves as layout: browsers indent the data, which
    // sets a syntax line off from the prose. HTML_WriteStartTag leaves the list open, unlike an
    // HTML_Element, so its end tag is written as plain text.
    HTML_WriteStartTag("dl");
    HTML_DefinitionData("command [argument]*");
    HTML_WriteLine("</dl>");
    HTML_WriteBreakLine("where command is a keyword, which is a sequence of characters starting "
                        "with a letter and without spaces, tabs or return characters, and where "
                        "each argument can be one of the following:");
    HTML_WriteStartTag("ul");
    HTML_ListItem("a numerical constant, such as &laquo;&nbsp;1&nbsp;&raquo;, "
                  "&laquo;&nbsp;2.258&nbsp;&raquo; or &laquo;&nbsp;-3.59985&nbsp;&raquo;.");
    // Backslashes are doubled for C++: the source pair before n reaches the page as one backslash
    // and the letter n, which is what a script author types. With a single one the page would get
    // a real line break, shown by a browser as a space.
    HTML_ListItem(
        "a string constant, such as &laquo;&nbsp;\"hello\"&nbsp;&raquo;, "
        "&laquo;&nbsp;\"2\"&nbsp;&raquo; or &laquo;&nbsp;\"what ever you want\\n\"&nbsp;&raquo; "
        "(with the double quotes). &laquo;&nbsp;\\n&nbsp;&raquo; represents the newline "
        "characters, &laquo;&nbsp;\\t&nbsp;&raquo; the tab character, and "
        "&laquo;&nbsp;\\\"&nbsp;&raquo; the apostrophe, just as in the C language.");
    // If a script sets n and g_n and then calls a function, the function sees g_n but not n, and
    // an n of its own is a separate variable.
    HTML_ListItem(
        "a variable name, such as &laquo;&nbsp;n&nbsp;&raquo;, &laquo;&nbsp;index&nbsp;&raquo; or "
        "&laquo;&nbsp;name_2&nbsp;&raquo;. A variable name contains only letters, digits & "
        "underscore characters, always starts with a letter and is not case sensitive. Variables "
        "which name starts with &laquo;&nbsp;g_&nbsp;&raquo; are global, that is, they are always "
        "accessible, not matter in which script, subscript or function the access is made. "
        "Modifications are global as well. Variables which name does not start with with "
        "&laquo;&nbsp;g_&nbsp;&raquo; are local to the script, or to the function they are used "
        "in. The code of a script can not access nor modify variables of the script calling that "
        "script, neither can the code of a function modify variables used outside the function's "
        "code. There are no restrictions on the names used, but they are always local to the main "
        "code of the script or to the function they are used in.");
    // The item is opened by hand because its content comes from several calls, with two definition
    // lists between the lines of text, while HTML_ListItem takes the whole content as one string.
    HTML_WriteStartTag("li");
    HTML_WriteLine(
        "a numerical expression, such as &laquo;&nbsp;'1+2'&nbsp;&raquo;, "
        "&laquo;&nbsp;'2*x'&nbsp;&raquo;, &laquo;&nbsp;'sin(r/3)*3+(2+sqrt(b))^2'&nbsp;&raquo;, "
        "&laquo;&nbsp;'$StackSize == 1'&nbsp;&raquo; or &laquo;&nbsp;'(sin(x) &gt; 0) * "
        "n'&nbsp;&raquo; (all with the single quote). Supported operators &amp; functions are:");
    HTML_WriteStartTag("dl");
    HTML_DefinitionData(
        "+ - * / ^ % sqrt exp abs floor ceil ln log sin cos tan asin acos atan sinh cosh tanh");
    HTML_WriteLine("</dl>");
    HTML_WriteLine("and the logical operators:");
    HTML_WriteStartTag("dl");
    // This row goes through HTML_Escape because it holds bare less-than and greater-than signs,
    // which a browser could take for parts of a tag. The arithmetic row above has no such
    // character.
    HTML_DefinitionData(HTML_Escape("== != <= < > >= !"));
    HTML_WriteLine("</dl>");
    // Truth values are ordinary numbers, which is why (sin(x) > 0) * n works: with n = 4 it gives
    // 4 when the sine is positive and 0 otherwise. The break tag in this string has to reach the
    // page as a tag, so the string must not be escaped.
    HTML_WriteLine("which all evaluate to 0.0 for false or 1.0 for true.<br> You can mix "
                   "expressions that contain variable & tokens.");
    HTML_WriteLine("</li>");
    HTML_ListItem(
        "a token. Tokens are special keywords that may be preceded by a dollar sign "
        "&laquo;&nbsp;$&nbsp;&raquo; to differentiate them from variable names. Tokens like "
        "&laquo;&nbsp;$Date&nbsp;&raquo; (without the single quote) must be preceded by the dollar "
        "sign in order to be interpreted as tokens, while other tokens like "
        "&laquo;&nbsp;&lt;&nbsp;&raquo; do not need to, because they are not valid variable names. "
        "The evaluation of a token could do pretty much anything that can be programmed, but by "
        "convention, actions should be limited to alterations of the stack. Some tokens will place "
        "a value on the stack (&laquo;&nbsp;$Date&nbsp;&raquo; will place a text string describing "
        "the current date on the stack). Other tokens will take arguments from the stack and push "
        "one of more resulting values on the stack (&laquo;&nbsp;+&nbsp;&raquo; for instance, will "
        "take the two top-most elements of the stack, add them together and push the result on the "
        "stack). Some other tokens will only remove values from the stack (like "
        "&laquo;&nbsp;$Drop&nbsp;&raquo;, that will remove the top of element of the stack and do "
        "nothing else).");
    HTML_WriteLine("</ul>");
    Heading("Stack based expressions (also referred to as \"reverse polish notation or RPN "
            "expressions\")");
    HTML_WriteLine(
        "Throughout the execution of a script and its subscripts, a stack of values is maintained. "
        "Values of two types can be pushed & retrieved from the stack, either floating point "
        "numbers or text strings. In particular, the command &laquo;&nbsp;Push&nbsp;&raquo; "
        "evaluates all its arguments on the stack. Depending on the type of object that you are "
        "dealing with, \"evaluating on the stack\" that object means different things:");
    HTML_WriteStartTag("ul");
    HTML_ListItem("Constants, such as numbers & text strings are simply pushed on the stack, that "
                  "is, placed at the top of the stack.");
    // If a holds 1 when it is pushed and is then set to 2, the stack still holds 1.
    HTML_ListItem("Variables are evaluated (their value is taken) and placed on the stack. Once "
                  "evaluated, the value placed on the stack is independent from the value of the "
                  "variable, that is, if the variable's value is changed by a command, the value "
                  "placed on the stack doesn't change to mirror that change. Variables must be "
                  "initialed before they can be evaluated. If a non-initialized variable is "
                  "evaluated, a warning will be traced in the script's log.");
    HTML_ListItem(
        "Tokens will operate on the stack. See their documentation to know what they each do.");
    HTML_WriteLine("</ul>");
    // Traced with a = 1: the stack holds 1 1, and the equality token replaces both with 1.0. With
    // a = 2 it holds 2 1 and the result is 0.0. The operands are gone afterwards.
    HTML_WriteLine(
        "A stack based expression is a succession of arguments that will be evaluated from left to "
        "right. For instance, the &laquo;&nbsp;a 1 =&nbsp;&raquo; RPN expression will push the "
        "value of the variable &laquo;&nbsp;a&nbsp;&raquo; on the stack, then the constant "
        "&laquo;&nbsp;1&nbsp;&raquo;, then evaluate the token &laquo;&nbsp;=&nbsp;&raquo;, which "
        "takes the two top most elements on the stack, compares them, and places the result on the "
        "stack, that is, a &laquo;&nbsp;1.0&nbsp;&raquo; in case of equality, a "
        "&laquo;&nbsp;0.0&nbsp;&raquo; otherwise.");
    // The paragraph tag inside the text has no end tag; HTML lets a paragraph end implicitly at
    // the next block element, here the heading that follows.
    HTML_WriteLine(
        "<p>Stack based expressions require the programmer to be very careful about having enough "
        "objects on the stack when a token that requires values from the stack is evaluated, or "
        "the script will not work as expected. To help debug such problems, if a script tries to "
        "get a value from an empty stack, a warning is be traced in the script's log, and will "
        "indicate which line contained the error. You can also use the special token "
        "&laquo;&nbsp;$TraceStack&nbsp;&raquo; to help understand difficult cases. "
        "&laquo;&nbsp;$TraceStack&nbsp;&raquo; will simply print the content of the tack in the "
        "log, but will not modify the stack in any way.");
    Heading("Command syntax");
    HTML_WriteLine("The documentation of commands lists arguments in a form that tells you what "
                   "the command expects as the type of each argument.");
    // Apart from V, which takes a name, each kind is evaluated on the stack first, and the letter
    // says how the top is then read: the string "2.1" read as N gives 2, read as F gives 2.1. B
    // goes through the floating point form, so 0.5 counts as true, where an integer conversion
    // would have lost it.
    HTML_WriteStartTag("ul");
    HTML_ListItem("N : an integer constant. The argument will be evaluated on the stack and the "
                  "top of the stack will be coerced as an integer.");
    HTML_ListItem("F : a floating point number. The argument will be evaluated on the stack and "
                  "the top of the stack will be coerced as a floating point number.");
    HTML_ListItem("B : a boolean value. The argument will be evaluated on the stack and the top of "
                  "the stack will be coerced as a floating point number. B is considered true if "
                  "the result is not null.");
    HTML_ListItem("S : a string. The argument will be evaluated on the stack and the top of the "
                  "stack will be coerced as a text string.");
    HTML_ListItem("V : a variable name. The argument must be the name of a variable.");
    HTML_ListItem("E : an RPN Expression, which is a sequence of arguments that will be evaluated "
                  "one after the other on the stack. The command will then take the top of the "
                  "stack as the result value of the expression.");
    HTML_WriteLine("</ul>");
    // The Trace example on an empty stack: the remembered count is 0, "1+2=", 1 and 2 are pushed,
    // + replaces the two numbers with 3, and the newline string is pushed. The three values above
    // the count are printed from the bottom up and then removed, which leaves the stack as it was.
    HTML_WriteLine(
        "If more than one parameter of the same type is expected, they will be numbered, as in "
        "&laquo;&nbsp;Loop V N1 N2&nbsp;&raquo;.<p>Use the &laquo;&nbsp;#&nbsp;&raquo; character "
        "to signal the beginning of a comment. The rest of the line will be ignored. C++ style "
        "comments are also supported: anything after a &laquo;&nbsp;//&nbsp;&raquo; will be "
        "ignored until the next line.<br><p>The command &laquo;&nbsp;Trace&nbsp;&raquo; is a "
        "special case. &laquo;&nbsp;Trace E&nbsp;&raquo; will evaluate the expression as any other "
        "commands would, but it will also remember how many elements were on the stack before the "
        "evaluation. It will then print the values added on the stack in the log file, and remove "
        "them from the stack. Therefore, the command &laquo;&nbsp;Trace \"1+2=\" 1 2 + "
        "\"\\n\"&nbsp;&raquo; will print &laquo;&nbsp;1+2=3\\n&nbsp;&raquo; in the log.");
    Heading("Conversions &amp; advanced evaluations");
    HTML_WriteLine("There are two intrinsic value types in the script engine: strings &amp; "
                   "floating point numbers. Objects are preserved in their original type as long "
                   "as possible. When needed, automatic conversions will be performed. For "
                   "instance, if you give the string &laquo;&nbsp;\"2.1\"&nbsp;&raquo; where an "
                   "integer is requested, &laquo;&nbsp;\"2.1\"&nbsp;&raquo; will be converted in "
                   "the integer &laquo;&nbsp;2&nbsp;&raquo;. And vice versa when a number is given "
                   "where a string is requested.");
    HTML_WriteLine(
        "<p>During the conversion of a string to a number, additional manipulations can take "
        "place. If the string contains an expression surrounded by simple quotes (such as "
        "&laquo;&nbsp;\"&nbsp;'3-2'&nbsp;\"&nbsp;&raquo;), that expression will be evaluated. If "
        "the string starts with a multiplication sign &laquo;&nbsp;*&nbsp;&raquo; and a space "
        "(such as &laquo;&nbsp;\"* 3 2 -\"&nbsp;&raquo;), the rest of the string will be evaluated "
        "as a stack-based expression.");
    // The quoted form is computed as 3-2; the starred one pushes 3 and 2 and then subtracts.
    // Timing matters once variables change: with a = 1 and b = 2, 'a+b' becomes 3 at once, while
    // the string holding it, converted after a was set to 5, gives 7.
    HTML_WriteLine(
        "Therefore, &laquo;&nbsp;\"&nbsp;'3-2'&nbsp;\"&nbsp;&raquo; and &laquo;&nbsp;\"* 3 2 "
        "-\"&nbsp;&raquo; are two strings that will be evaluated as &laquo;&nbsp;1&nbsp;&raquo;, "
        "when ever they are coerced into a number. As conversions are done as late as possible, "
        "using &laquo;&nbsp;\"&nbsp;'a+b'&nbsp;\"&nbsp;&raquo; or &laquo;&nbsp;'a+b'&nbsp;&raquo; "
        "can lead to different results. &laquo;&nbsp;\"&nbsp;'a+b'&nbsp;\"&nbsp;&raquo; will "
        "remain a string until the conversion is required, possibly much later, while "
        "&laquo;&nbsp;'a+b'&nbsp;&raquo; will be evaluated immediately.");
    // With name = 5, "@name" converts to 5 but "name" to 0, because the at sign is what turns the
    // text into a reference.
    HTML_WriteLine("<p>The string &laquo;&nbsp;\"@name\"&nbsp;&raquo; will be interpreted as the "
                   "value of the variable called &laquo;&nbsp;name&nbsp;&raquo;. This can allow "
                   "you get the value of a variable which name has been assembled manually. It can "
                   "also let you to pass a reference to a variable. If you try to convert a string "
                   "like &laquo;&nbsp;\"name\"&nbsp;&raquo; as a number, you will get 0, even if a "
                   "variable named &laquo;&nbsp;name&nbsp;&raquo; exists.");
    Heading("Includes");
    HTML_WriteLine("Scripts can be included within other scripts using the following syntax:");
    HTML_WriteStartTag("dl");
    HTML_DefinitionData("include \"My script.txt\"");
    HTML_WriteLine("</dl>");
    // If A includes B and C, and both include D, the second request for D does nothing, so the
    // functions in D are not declared twice. The same rule makes includes unfit for repeated code
    // pieces: the second copy would be missing.
    HTML_WriteLine("Scripts can only be included once (further requests are ignored). This allows "
                   "to include scripts that share common includes. Including a script replaces the "
                   "include line by the included script. Includes may be nested. Includes are "
                   "intended for reusing function definitions, not for including code pieces.");
    Heading("Functions");
    HTML_WriteLine("Subroutines can be declared using the &laquo;&nbsp;Function&nbsp;&raquo; "
                   "command, and are ended with &laquo;&nbsp;EndFunction&nbsp;&raquo;. Example:");
    HTML_WriteStartTag("dl");
    HTML_DefinitionData("Function \"My function\"");
    // The indent is made of non-breaking spaces, as a browser drops ordinary leading spaces.
    HTML_DefinitionData("&nbsp;&nbsp;Trace n \\n");
    HTML_DefinitionData("EndFunction");
    HTML_WriteLine("</dl>");
    HTML_WriteLine("Functions can be called from anywhere within a script, even before the "
                   "function is declared. To call a function, use:");
    HTML_WriteStartTag("dl");
    HTML_DefinitionData("Call \"My function\"");
    HTML_WriteLine("</dl>");
    HTML_WriteLine("When the &laquo;&nbsp;EndFunction&nbsp;&raquo; or the "
                   "&laquo;&nbsp;Return&nbsp;&raquo; command is encountered, execution resumes "
                   "after the last &laquo;&nbsp;Call&nbsp;&raquo; command.");
    Heading("Passing parameters to subscripts &amp; functions");
    // Two parameters give p_1, p_2 and p_count = 2; none gives p_count = 0 and nothing else. A
    // script can therefore test p_count before it reads p_1, which might otherwise be
    // uninitialized and cause a warning in the log. The names lack the g_ prefix, so they are
    // local to the script or function called.
    HTML_WriteLine(
        "Parameters passed to scripts or to functions are stored in variables with predefined "
        "names. The first parameter is placed in the variable &laquo;&nbsp;p_1&nbsp;&raquo;, the "
        "next one in &laquo;&nbsp;p_2&nbsp;&raquo;, etc. If no parameter is passed, none of these "
        "variables are defined. In all cases, the variable &laquo;&nbsp;p_count&nbsp;&raquo; is "
        "initialized to hold the number of parameters passed. When a script is started directly "
        "from the UI, &laquo;&nbsp;p_count&nbsp;&raquo; is initialized to 0 and is the only "
        "variable defined.");
}
