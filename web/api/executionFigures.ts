// Normalising the figures of execution summaries and usage answers.
import { recordOf } from '../lib/readers';

/**
 * A number, or a text that is a number ("12"), as that finite number; anything else (a list, a
 * flag, a blank or non-numeric text, an infinite value) is 0.
 */
export function figure(value: unknown): number {
  if (typeof value === 'string' && value.trim() === '') return 0;
  const number = typeof value === 'number' || typeof value === 'string' ? Number(value) : NaN;
  return Number.isFinite(number) ? number : 0;
}

/** The value when it is a plain object, else the empty object. */
export const recordOrEmpty = recordOf;
