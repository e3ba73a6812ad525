// Readers of every animation the web application asks for: the style rules of its sheets, the style
// text its scripts hold (a `<style>` element's text, a `cssText`), and the animations its scripts set
// on an element themselves (a style object, a style property, the Web Animations API).
import postcss, { type AtRule, type Declaration, type Root } from 'postcss';
import ts from 'typescript';

export interface StyleRule {
  /** Where the rule was read: a sheet, or the script that holds it as text. */
  file: string;
  selectors: string[];
  declarations: Map<string, string>;
  /** The at-rules the rule lies in, outermost first. */
  within: string[];
}

export interface InlineAnimation {
  file: string;
  /** The line in the file, from 1. */
  line: number;
  property: string;
  value: string;
}

/** Whether a style property is one of the animation's: `animation`, `animation-name`, `animationName`… */
export const isAnimationProperty = (name: string) =>
  /^(-[a-z]+-)?animation(-[a-z]+)*$|^([A-Z][a-z]*)?[aA]nimation([A-Z][a-z]*)*$/.test(name);

/**
 * The style rules of a sheet (or of style text), as text or parsed, with the at-rules around them;
 * keyframes are left out.
 */
export function rulesOf(file: string, sheet: string | Root): StyleRule[] {
  const rules: StyleRule[] = [];
  (typeof sheet === 'string' ? postcss.parse(sheet) : sheet).walkRules((rule) => {
    const within: string[] = [];
    for (let parent = rule.parent; parent && parent.type !== 'root'; parent = parent.parent) {
      if (parent.type === 'atrule')
        within.unshift(`@${(parent as AtRule).name} ${(parent as AtRule).params}`);
    }
    if (within.some((at) => /^@(-\w+-)?keyframes\b/.test(at))) return;
    const declarations = new Map<string, string>();
    rule.walkDecls((decl) => void declarations.set(decl.prop, valueOf(decl)));
    rules.push({ file, selectors: rule.selectors, declarations, within });
  });
  return rules;
}

const valueOf = (decl: Declaration) => (decl.important ? `${decl.value} !important` : decl.value);

/** A literal's text, each `${…}` in it taken from a text constant of the file or else as `x`. */
function textOfLiteral(node: ts.Node, constants: Map<string, string>): string | undefined {
  if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) return node.text;
  if (!ts.isTemplateExpression(node)) return undefined;
  const valueOf = (expression: ts.Expression) =>
    (ts.isIdentifier(expression) && constants.get(expression.text)) || 'x';
  return (
    node.head.text + node.templateSpans.map((span) => valueOf(span.expression) + span.literal.text).join('')
  );
}

/** The file's constants whose value is a text: `const NAME = '…'`, in the order they are declared. */
function textConstantsOf(source: ts.SourceFile): Map<string, string> {
  const constants = new Map<string, string>();
  const visit = (node: ts.Node) => {
    if (ts.isVariableDeclaration(node) && ts.isIdentifier(node.name) && node.initializer) {
      const text = textOfLiteral(node.initializer, constants);
      if (text !== undefined) constants.set(node.name.text, text);
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return constants;
}

/** A text read as style, or undefined when it is none. */
function styleText(text: string): postcss.Root | undefined {
  try {
    return postcss.parse(text);
  } catch {
    return undefined;
  }
}

/** The name of a property or of the text a call names it by (`setProperty('animation', …)`). */
function nameOf(name: ts.Node): string | undefined {
  if (ts.isIdentifier(name) || ts.isStringLiteral(name) || ts.isNoSubstitutionTemplateLiteral(name))
    return name.text;
  return undefined;
}

/**
 * What the script `file` (its source `text`) asks for: the rules of the style text it holds, and the
 * animations it sets on elements itself.
 */
export function animationsOfScript(file: string, text: string) {
  const kind = file.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, kind);
  const constants = textConstantsOf(source);
  const rules: StyleRule[] = [];
  const inline: InlineAnimation[] = [];
  const found = (node: ts.Node, property: string, value: ts.Node | string) => {
    const line = source.getLineAndCharacterOfPosition(node.getStart()).line + 1;
    const shown = typeof value === 'string' ? value : (textOfLiteral(value, constants) ?? value.getText());
    inline.push({ file, line, property, value: shown });
  };

  const visit = (node: ts.Node) => {
    const literal = textOfLiteral(node, constants);
    const root = literal?.includes(':') ? styleText(literal) : undefined;
    if (root) {
      rules.push(...rulesOf(file, root));
      // Declarations outside any rule: an element's own style text (`cssText`, a `style` attribute).
      for (const decl of root.nodes)
        if (decl.type === 'decl' && isAnimationProperty(decl.prop)) found(node, decl.prop, valueOf(decl));
    }
    // { animation: '…' } in a style object; { iterations: Infinity } in the options of `animate`.
    if (ts.isPropertyAssignment(node)) {
      const name = nameOf(node.name);
      if (name && (isAnimationProperty(name) || name === 'iterations')) found(node, name, node.initializer);
    }
    // { animation } in a style object
    if (ts.isShorthandPropertyAssignment(node) && isAnimationProperty(node.name.text))
      found(node, node.name.text, constants.get(node.name.text) ?? node.name.text);
    // element.style.animation = '…'
    if (
      ts.isBinaryExpression(node) &&
      node.operatorToken.kind === ts.SyntaxKind.EqualsToken &&
      ts.isPropertyAccessExpression(node.left) &&
      isAnimationProperty(node.left.name.text)
    )
      found(node, node.left.name.text, node.right);
    // element.style.setProperty('animation', '…')
    if (
      ts.isCallExpression(node) &&
      ts.isPropertyAccessExpression(node.expression) &&
      node.expression.name.text === 'setProperty' &&
      node.arguments.length >= 2
    ) {
      const name = nameOf(node.arguments[0]);
      if (name && isAnimationProperty(name)) found(node, name, node.arguments[1]);
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return { rules, inline };
}
