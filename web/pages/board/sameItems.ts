// Reloads that answer what is already shown should not render again: a list whose content is
// unchanged keeps the identity of the one shown, so memoised cards and widgets stay as they are.

/** True when both values read the same as JSON. */
export const sameContent = (a: unknown, b: unknown): boolean =>
  a === b || JSON.stringify(a) === JSON.stringify(b);

/** `next`, or `shown` when both read the same. */
export const keepIfSame = <T>(shown: T, next: T): T => (sameContent(shown, next) ? shown : next);
