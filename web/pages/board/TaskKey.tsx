import { OneLine } from '../../kit/OneLine';
import { nameText } from '../../lib/cutText';

/** The task's key as a chip; a long one is cut, whole (as far as it is drawn) in the tooltip. */
export function TaskKey({ id }: { id: string }) {
  return <OneLine className="tk-id" text={nameText(id)} />;
}
