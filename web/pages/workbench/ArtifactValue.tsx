// A platform document as read by the interview client: texts, bullet or block lists, and records as
// labelled sections in their own field order. The reader bounds what there is to draw; what it
// left out is said in one dim line where it was left out.
import type { ArtifactNode } from '../../api/interviewArtifact';
import { cutText } from '../../lib/cutText';
import { artifactFieldLabel } from './stageArtifacts';

function Omitted({ count }: { count: number }) {
  return count > 0 ? <div className="dim">{`……另有 ${count} 项未显示`}</div> : null;
}

export function ArtifactValue({ node }: { node: ArtifactNode }) {
  switch (node.kind) {
    case 'none':
      return <span className="dim">—</span>;
    case 'text':
      return <>{node.text}</>;
    case 'deeper':
      return <span className="dim">……</span>;
    case 'list':
      if (node.items.length === 0 && node.omitted === 0) return <span className="dim">（无）</span>;
      return node.blocks ? (
        <div className="art-json-list">
          {node.items.map((item, index) => (
            <div key={index} className="art-json-item">
              <ArtifactValue node={item} />
            </div>
          ))}
          <Omitted count={node.omitted} />
        </div>
      ) : (
        <>
          <ul>
            {node.items.map((item, index) => (
              <li key={index}>
                <ArtifactValue node={item} />
              </li>
            ))}
          </ul>
          <Omitted count={node.omitted} />
        </>
      );
    case 'fields':
      return (
        <div className="art-json-obj">
          {node.fields.map(({ key, value }, index) => (
            <div key={index} className="art-sec">
              <b>{cutText(artifactFieldLabel(key))}</b>
              <ArtifactValue node={value} />
            </div>
          ))}
          <Omitted count={node.omitted} />
        </div>
      );
  }
}
