// Texts typed into fields, kept beyond the life of the fields themselves: a field that leaves the
// page (a card scrolled out of view, a panel replaced by the loading line for a moment) shows what
// had been typed when it comes back. Each field holds its text as state of its own, so that a
// keystroke draws the field and what reads it, never the list or the page around it.
import { useCallback, useState } from 'react';

/** The texts typed so far, by field. A map, so that a key such as "__proto__" finds its own text. */
export type TypedTexts = Map<string, string>;

/** An empty set of kept texts, the same for the life of the component that holds it. */
export const useTypedTexts = (): TypedTexts => useState(() => new Map<string, string>())[0];

/** A field's text: it starts as kept in `texts` under `key`, and every change is kept there. */
export function useTypedText(texts: TypedTexts, key: string): [string, (text: string) => void] {
  const [text, setText] = useState(() => texts.get(key) ?? '');
  const change = useCallback(
    (next: string) => {
      texts.set(key, next);
      setText(next);
    },
    [texts, key],
  );
  return [text, change];
}
