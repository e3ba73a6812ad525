// A report as the page shows it: texts where texts are meant, whatever the platform answered.
import {
  countOf,
  isPlainObject,
  recordsOf,
  shapeOf,
  optionalTextOf,
  shapesOf,
  textOf,
} from '../../lib/readers';
import type { Feedback } from './FeedbackApi';

function readReport(report: Record<string, unknown>): Feedback {
  return shapeOf(report, {
    id: textOf,
    status: textOf,
    status_label: optionalTextOf,
    content: textOf,
    category: textOf,
    created_at: textOf,
    user_name: optionalTextOf,
    attachments: (items) => shapesOf(items, { id: textOf, mime: textOf, size: countOf }),
    reply: optionalTextOf,
  });
}

/** The report, or null for a value that is no report. */
export const readFeedback = (value: unknown): Feedback | null =>
  isPlainObject(value) ? readReport(value) : null;

/** The reports of a list; items that are no records are skipped. */
export const readFeedbackItems = (items: unknown): Feedback[] => recordsOf(items).map(readReport);
