import { nameText } from './shortTexts';

/** The task's key as a chip; a long one is cut, whole (as far as it is drawn) in the tooltip. */
export function TaskKey({ id }: { id: string }) {
  const shown = nameText(id);
  return (
    <span className="tk-id cut" title={shown}>
      {shown}
    </span>
  );
}
