// @vitest-environment node
// The style sheet's endless animations. Each frame of one draws the whole window again, which costs a
// core or two where no GPU draws it (WebKitGTK under a virtual machine or a remote desktop): so an
// animation runs without end only where the product asks for one, bound to the state it shows; one that is
// on show while the window rests moves in steps, drawn only when a step comes; and the user's request
// for reduced motion ends every animation at once.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import postcss, { type AtRule } from 'postcss';
import { describe, expect, it } from 'vitest';

const WEB = fileURLToPath(new URL('../..', import.meta.url));

/** The endless animations the product asks for, by the selector that binds each to its state. */
const ENDLESS = new Map([
  ['.spinner', 'while something loads'],
  ['.rec-pulse', 'while a recording runs'],
  ['.wb-typing span', 'while the consultant answers'],
  ['.av2-mood-idle .av2-halo', 'the idle avatar, at rest'],
  ['.av2-mood-idle .av2-eye', 'the idle avatar, at rest'],
  ['.av2-mood-listening .av2-wave', 'while listening'],
  ['.av2-mood-listening .av2-eye', 'while listening'],
  ['.av2-mood-thinking .av2-think-dot', 'while thinking'],
  ['.av2-mood-speaking .av2-mouth', 'while speaking'],
  ['.bd-workforce:has(.bd-pulse)', 'while agents work, and at rest when a run stalls'],
  ['.bd-timeline:has(.kind-running)', 'running steps, at rest after a run'],
  ['.splash-hero.show .splash-hero-cn', 'the splash, five seconds at the start'],
]);
/** Those on show while the window rests: each moves in steps. */
const AT_REST = [
  '.av2-mood-idle .av2-halo',
  '.av2-mood-idle .av2-eye',
  '.bd-workforce:has(.bd-pulse)',
  '.bd-timeline:has(.kind-running)',
];

interface Rule {
  selectors: string[];
  declarations: Map<string, string>;
  /** The at-rules the rule lies in, outermost first. */
  within: string[];
}

/** The style rules of a sheet with the at-rules around them; keyframes are left out. */
function rulesOf(sheet: string): Rule[] {
  const rules: Rule[] = [];
  postcss.parse(sheet).walkRules((rule) => {
    const within: string[] = [];
    for (let parent = rule.parent; parent && parent.type !== 'root'; parent = parent.parent) {
      if (parent.type === 'atrule')
        within.unshift(`@${(parent as AtRule).name} ${(parent as AtRule).params}`);
    }
    if (within.some((at) => /^@(-\w+-)?keyframes\b/.test(at))) return;
    const declarations = new Map<string, string>();
    rule.walkDecls((decl) => {
      declarations.set(decl.prop, decl.important ? `${decl.value} !important` : decl.value);
    });
    rules.push({ selectors: rule.selectors, declarations, within });
  });
  return rules;
}

function cssFiles(dir: string): string[] {
  return readdirSync(dir, { recursive: true, encoding: 'utf8' })
    .filter((name) => name.endsWith('.css'))
    .map((name) => join(dir, name));
}

const rules = cssFiles(WEB).flatMap((file) =>
  rulesOf(readFileSync(file, 'utf8')).map((rule) => ({ ...rule, file: file.slice(WEB.length) })),
);
const REDUCED = /prefers-reduced-motion:\s*reduce/;
const animated = rules.filter((rule) => !rule.within.some((at) => REDUCED.test(at)));
const endless = animated.filter((rule) =>
  [...rule.declarations].some(
    ([name, value]) => /^animation(-iteration-count)?$/.test(name) && /\binfinite\b/.test(value),
  ),
);

describe('the endless animations of the style sheet', () => {
  it('finds the sheet and its endless animations', () => {
    expect(rules.length).toBeGreaterThan(300);
    expect(endless.length).toBeGreaterThanOrEqual(AT_REST.length);
  });

  it('runs each only where the product asks for one, bound to its state', () => {
    const unasked = endless.flatMap((rule) =>
      rule.selectors
        .filter((selector) => !ENDLESS.has(selector))
        .map((selector) => `${rule.file}: ${selector}`),
    );
    expect(unasked, 'an endless animation nobody asked for keeps the window drawing at rest').toEqual([]);
  });

  it('moves in steps where it is on show at rest', () => {
    const smooth = endless.flatMap((rule) =>
      rule.selectors
        .filter((selector) => AT_REST.includes(selector))
        .filter(() => !/\bsteps?\(|step-(start|end)/.test(rule.declarations.get('animation') ?? ''))
        .map((selector) => `${rule.file}: ${selector}`),
    );
    expect(smooth, 'a smooth animation at rest has the whole window drawn at every frame').toEqual([]);
  });

  it('ends every animation at once when reduced motion is asked for', () => {
    const reduced = rules.filter((rule) => rule.within.some((at) => REDUCED.test(at)));
    const all = reduced.find((rule) => rule.selectors.some((selector) => /^\*(:not\(.*\))?$/.test(selector)));
    expect(all?.selectors).toEqual(expect.arrayContaining(['*::before', '*::after']));
    expect(Object.fromEntries(all?.declarations ?? [])).toEqual({
      'animation-duration': '0.01ms !important',
      'animation-delay': '0s !important',
      'animation-iteration-count': '1 !important',
    });
  });
});
