// The head of the organisation-level pages: title and dim line, and a chip naming the enterprise.
import { Icons, type IconName } from '../../frame/Icons';
import { useApp } from '../../state/AppStore';
import { enterpriseLabel } from './learningText';
import { OneLine } from './OneLine';

export function EnterprisePageHead(props: {
  family: 'od' | 'ln';
  icon: IconName;
  title: string;
  line: string;
}) {
  const { user } = useApp();
  const Icon = Icons[props.icon];
  return (
    <div className={`${props.family}-head`}>
      <div>
        <h2>
          <Icon size={21} /> {props.title}
        </h2>
        <p className="dim" style={{ margin: '4px 0 0' }}>
          {props.line}
        </p>
      </div>
      <span className={`${props.family}-chip`} style={{ maxWidth: '50%' }}>
        <Icons.Building size={14} />
        <OneLine text={enterpriseLabel(user)} />
      </span>
    </div>
  );
}
