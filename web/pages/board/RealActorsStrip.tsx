import { nameText } from './shortTexts';

/** The actors named by the received events; none is invented. */
export function RealActorsStrip({ actors }: { actors: readonly string[] }) {
  if (actors.length === 0) return <div className="viz-actors dim">尚无真实参与者（等待事件，不虚构）</div>;
  return (
    <div className="viz-actors">
      <span className="dim">真实参与者（来自事件）：</span>
      {actors.map((actor) => {
        const name = nameText(actor);
        return (
          <span key={actor} className="badge badge-info viz-actor" title={name}>
            {name}
          </span>
        );
      })}
    </div>
  );
}
