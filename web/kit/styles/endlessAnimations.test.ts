// @vitest-environment node
// The web application's endless animations: its style sheets, the style text of its scripts and the
// animations its scripts set on elements themselves. Each frame of one draws the whole window again,
// which costs a core or two where no GPU draws it (WebKitGTK under a virtual machine or a remote
// desktop): so an animation runs without end only where the product asks for one, in a sheet, bound
// by its selector to the state it shows; one that may stay on show for long (at rest, for a whole
// run, or until an answer that may never come) moves in steps, drawn only when a step comes; and the
// user's request for reduced motion ends every animation at once, with no exception.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { animationsOfScript, isAnimationProperty, rulesOf, type StyleRule } from './animations.testkit';

const WEB = fileURLToPath(new URL('../..', import.meta.url));

/**
 * The endless animations the product asks for, by the selector that binds each to its state, and
 * whether that state may last (then the animation moves in steps).
 */
const ENDLESS = new Map([
  ['.spinner', { shownWhile: 'something loads, until an answer that may never come', lasting: true }],
  ['.rec-pulse', { shownWhile: 'a recording runs, 60 s at most', lasting: false }],
  ['.wb-typing span', { shownWhile: 'the consultant answers, until an answer', lasting: true }],
  ['.av2-mood-idle .av2-halo', { shownWhile: 'the idle avatar rests', lasting: true }],
  ['.av2-mood-idle .av2-eye', { shownWhile: 'the idle avatar rests', lasting: true }],
  ['.av2-mood-listening .av2-wave', { shownWhile: 'the avatar listens', lasting: false }],
  ['.av2-mood-listening .av2-eye', { shownWhile: 'the avatar listens', lasting: false }],
  ['.av2-mood-thinking .av2-think-dot', { shownWhile: 'the consultant answers', lasting: true }],
  ['.av2-mood-speaking .av2-mouth', { shownWhile: 'the avatar speaks', lasting: false }],
  [
    '.bd-workforce:has(.bd-pulse)',
    { shownWhile: 'agents work, and at rest when a run stalls', lasting: true },
  ],
  ['.bd-timeline:has(.kind-running)', { shownWhile: 'steps run, and at rest after a run', lasting: true }],
  ['.zaq-member-pulse', { shownWhile: 'a member works, the whole run', lasting: true }],
  ['.feedback-thumb-loading', { shownWhile: 'an attachment loads, until its answer', lasting: true }],
  [
    '.splash-hero.show .splash-hero-cn',
    { shownWhile: 'the splash, five seconds at the start', lasting: false },
  ],
]);

const filesOf = (dir: string, kind: RegExp) =>
  readdirSync(dir, { recursive: true, encoding: 'utf8' })
    .filter((name) => kind.test(name) && !/\.(test|testkit)\.tsx?$|\.d\.ts$/.test(name))
    .map((name) => ({ file: name, text: readFileSync(join(WEB, name), 'utf8') }));

const scripts = filesOf(WEB, /\.tsx?$/).map(({ file, text }) => animationsOfScript(file, text));
const rules = [
  ...filesOf(WEB, /\.css$/).flatMap(({ file, text }) => rulesOf(file, text)),
  ...scripts.flatMap((script) => script.rules),
];
const inline = scripts.flatMap((script) => script.inline);

const ENDLESS_VALUE = /\binfinite\b|^Infinity$/i;
const REDUCED = /prefers-reduced-motion:\s*reduce/;
const isReduced = (rule: StyleRule) => rule.within.some((at) => REDUCED.test(at));
const animationsOf = (rule: StyleRule) =>
  [...rule.declarations].filter(([name]) => isAnimationProperty(name));
const endless = rules.filter(
  (rule) => !isReduced(rule) && animationsOf(rule).some(([, value]) => ENDLESS_VALUE.test(value)),
);
const named = (rule: StyleRule, selectors = rule.selectors) =>
  selectors.map((selector) => `${rule.file}: ${selector}`);

describe('the endless animations of the web application', () => {
  it('finds the sheets, the scripts and their endless animations', () => {
    expect(rules.length).toBeGreaterThan(300);
    expect(scripts.length).toBeGreaterThan(300);
    expect(endless.length).toBeGreaterThanOrEqual([...ENDLESS.values()].filter((e) => e.lasting).length);
  });

  it('runs each only where the product asks for one, bound to its state', () => {
    const unasked = endless.flatMap((rule) =>
      named(
        rule,
        rule.selectors.filter((selector) => !ENDLESS.has(selector)),
      ),
    );
    expect(unasked, 'an endless animation nobody asked for keeps the window drawing').toEqual([]);
  });

  it('moves in steps where it may stay on show for long', () => {
    const smooth = endless
      .filter(
        (rule) => !animationsOf(rule).some(([, value]) => /\bsteps?\(|\bstep-(start|end)\b/.test(value)),
      )
      .flatMap((rule) =>
        named(
          rule,
          rule.selectors.filter((selector) => ENDLESS.get(selector)?.lasting),
        ),
      );
    expect(smooth, 'a smooth animation left on show has the whole window drawn at every frame').toEqual([]);
  });

  it('sets no endless animation on an element from a script, where no selector binds it to a state', () => {
    const unbound = inline
      .filter(({ value }) => ENDLESS_VALUE.test(value.trim()))
      .map(({ file, line, property, value }) => `${file}:${line}: ${property}: ${value}`);
    expect(unbound, 'an endless animation belongs to a class of the style sheet').toEqual([]);
  });

  it('ends every animation at once when reduced motion is asked for, with no exception', () => {
    const reduced = rules.filter((rule) => isReduced(rule) && animationsOf(rule).length > 0);
    expect(
      reduced.map((rule) => ({
        selectors: rule.selectors,
        declarations: Object.fromEntries(rule.declarations),
      })),
      'one rule for every element; a rule of its own for some either repeats it or exempts them',
    ).toEqual([
      {
        selectors: ['*', '*::before', '*::after'],
        declarations: {
          'animation-duration': '0.01ms !important',
          'animation-delay': '0s !important',
          'animation-iteration-count': '1 !important',
        },
      },
    ]);
    const overriding = rules
      .filter((rule) => !isReduced(rule) && animationsOf(rule).some(([, value]) => /!important$/.test(value)))
      .flatMap((rule) => named(rule));
    expect(overriding, 'an important animation outlives the end that reduced motion asks for').toEqual([]);
  });
});

describe('the reader of the scripts', () => {
  it.each([
    ['a style object', `const s = { animation: 'spin 1s linear infinite' };`],
    ['a style object in markup', `const e = <i style={{ animationIterationCount: 'infinite' }} />;`],
    ['its text from a constant', 'const N = "beat";\nconst s = { animation: `${N} 1s infinite` };'],
    ['a style property', `el.style.animation = 'spin 1s infinite';`],
    ['a style property set by name', `el.style.setProperty('animation-iteration-count', 'infinite');`],
    ['style text of an element', `el.style.cssText = 'color: red; animation: spin 1s infinite';`],
    ['the Web Animations API', `el.animate([{ opacity: 0 }], { duration: 1000, iterations: Infinity });`],
  ])('sees an endless animation set on an element in %s', (_, code) => {
    const { inline: found } = animationsOfScript('probe.tsx', code);
    expect(found.map(({ value }) => ENDLESS_VALUE.test(value.trim()))).toContain(true);
  });

  it('reads style text as rules, a constant of the file in its selector', () => {
    const code = [
      "const PULSE = 'pulse-class';",
      'const RULES = `.${PULSE} { animation: beat 1s infinite; }',
      '@media (prefers-reduced-motion: reduce) { *:not(.${PULSE}) { animation-duration: 1s !important; } }`;',
    ].join('\n');
    expect(
      animationsOfScript('probe.tsx', code).rules.map(({ selectors, within }) => ({ selectors, within })),
    ).toEqual([
      { selectors: ['.pulse-class'], within: [] },
      { selectors: ['*:not(.pulse-class)'], within: ['@media (prefers-reduced-motion: reduce)'] },
    ]);
  });
});
