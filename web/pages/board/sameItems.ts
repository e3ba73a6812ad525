// Reloads that answer what is already shown should not render again. The API layer hands over the
// same record for an item the platform repeats, so an unchanged list is one of the same records.

/** True when both lists hold the very same items in the same order. */
export const sameItems = <T>(a: readonly T[], b: readonly T[]): boolean =>
  a === b || (a.length === b.length && a.every((item, i) => item === b[i]));
